#pragma once
// The device screen, in pixels. Backends set the size (and report changes);
// game code reads it. The headless default is a 1080 x 1920 portrait phone.
#include "engine/core/Event.h"

namespace qv {

class Screen {
public:
    static int Width();
    static int Height();
    // Called by backends; raises sizeChanged when the size really changes.
    static void SetSize(int width, int height);
    static Event<int, int>& SizeChanged();
};

}  // namespace qv
