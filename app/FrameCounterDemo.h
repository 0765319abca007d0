#pragma once
// The smallest runnable scene: counts frames and asks the runtime to stop
// after a given number. It proves the runtime end to end (scene build,
// lifecycle, frame loop) and is what CI runs headless.
#include "engine/core/World.h"

namespace quelvar::app {

void RegisterFrameCounterDemo(qv::World& world, int framesToRun, bool& finished, int& counted);

}  // namespace quelvar::app
