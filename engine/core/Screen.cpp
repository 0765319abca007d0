/*
 * Holds one process-wide screen size and raises an event after storing a changed one, so listeners
 * that read Width or Height get the new values.
 */
#include "engine/core/Screen.h"

namespace qv {
namespace {
int screenWidth = 1080;
int screenHeight = 1920;
}  // namespace

int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
    // A zero or negative size is ignored and the last valid one stays.
    if (width <= 0 || height <= 0) return;
    if (width == screenWidth && height == screenHeight) return;
    screenWidth = width;
    screenHeight = height;
    SizeChanged().Invoke(width, height);
}

Event<int, int>& Screen::SizeChanged() {
    static Event<int, int> event;
    return event;
}

}  // namespace qv
