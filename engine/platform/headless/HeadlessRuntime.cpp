/*
 * Sets up the process-wide screen, device and path settings for a run without a window, then
 * drives the world by queued input and single steps. Touches and the back key are only queued
 * here, so a caller must step a frame after them.
 */
#include "engine/platform/headless/HeadlessRuntime.h"

#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/prefs/StoredId.h"

namespace qv {

HeadlessRuntime::HeadlessRuntime(World& w, const HeadlessOptions& options) : world(w) {
    if (!options.dataFolder.empty()) Paths::SetUserDataFolder(options.dataFolder);
    Screen::SetSize(options.screenWidth, options.screenHeight);
    world.SeedRandom(options.seed);
    Device::SetLanguage(options.language);
    // Must come after the data folder is set, because the device id is kept in that folder.
    Device::SetUniqueIdentifier(LoadOrCreateDeviceId(Paths::UserDataFolder()));
}

void HeadlessRuntime::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

// Tests before each step and once after the last: maxFrames of 3 gives up to 4 tests, and 0 tests
// once without stepping.
bool HeadlessRuntime::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}

void HeadlessRuntime::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }
void HeadlessRuntime::SetLanguage(SystemLanguage language) { Device::SetLanguage(language); }

void HeadlessRuntime::SetNetworkReachable(bool reachable) {
    Device::SetInternetReachability(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                              : NetworkReachability::NotReachable);
}

void HeadlessRuntime::TouchDown(Vector2 position, int finger) { world.Input().QueueTouchDown(finger, position); }
void HeadlessRuntime::TouchMove(Vector2 position, int finger) { world.Input().QueueTouchMove(finger, position); }
void HeadlessRuntime::TouchUp(Vector2 position, int finger) { world.Input().QueueTouchUp(finger, position); }

void HeadlessRuntime::Tap(Vector2 position) {
    TouchDown(position);
    Step();
    // The release stays queued until the caller's next step.
    TouchUp(position);
}

void HeadlessRuntime::PressBack() { world.Input().QueueBackKey(); }

}  // namespace qv
