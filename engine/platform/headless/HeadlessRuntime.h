#pragma once
// The headless backend: no window, a fixed 1/60 s frame, a seeded random
// source, a settable screen, and injected touches, back key, language,
// network reachability and application signals. Tests, bots and benchmarks
// drive the world through it; the same seed and inputs replay the same run.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/core/Device.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace qv {

struct HeadlessOptions {
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::uint64_t seed = 1;
    SystemLanguage language = SystemLanguage::English;
    std::filesystem::path dataFolder;  // empty: the user data folder
};

class HeadlessRuntime {
public:
    static constexpr float FRAME_TIME = 1.0f / 60.0f;

    explicit HeadlessRuntime(World& world, const HeadlessOptions& options = {});

    World& GetWorld() { return world; }
    void Step() { world.Step(FRAME_TIME); }
    void RunFrames(int frames);
    // Steps until the predicate holds or maxFrames pass; true when it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);

    void SetScreenSize(int width, int height);
    void SetLanguage(SystemLanguage language);
    void SetNetworkReachable(bool reachable);

    // Touches in screen pixels (origin bottom-left), applied on the next frame.
    void TouchDown(Vector2 position, int finger = 0);
    void TouchMove(Vector2 position, int finger = 0);
    void TouchUp(Vector2 position, int finger = 0);
    // Press on one frame, release on the next.
    void Tap(Vector2 position);
    void PressBack();

    void Pause() { world.SendApplicationPause(true); }
    void Resume() { world.SendApplicationPause(false); }
    void Focus(bool focused) { world.SendApplicationFocus(focused); }
    void Quit() { world.SendApplicationQuit(); }

private:
    World& world;
};

}  // namespace qv
