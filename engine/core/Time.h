#pragma once
// The frame clock. Frame time is the real frame time times the time scale; a
// time scale of 0 freezes game time but not unscaled time. Inside FixedUpdate
// DeltaTime() is the fixed step (0.02 s of game time).

namespace qv {

struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double time = 0;          // game seconds since the world started
    double unscaledTime = 0;  // real seconds since the world started
    double fixedTime = 0;
    int frameCount = 0;
    int targetFrameRate = -1;  // -1: the backend's default
    bool inFixedStep = false;
    float fixedAccumulator = 0;
    int maxFixedStepsPerFrame = 8;  // a long frame catches up at most this far
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static float TimeSinceStart();
    static float UnscaledTime();
    static int FrameCount();
};

class Application {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace qv
