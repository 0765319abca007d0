/*
 * Answers time queries from the current world's clock, or from a constant default clock when there
 * is no world. In that case the delta is 0 and the time scale 1, and both setters do nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace qv {
namespace {
const Clock defaultClock;
const Clock& CurrentClock() {
    World* w = World::Current();
    return w != nullptr ? w->Time() : defaultClock;
}
}  // namespace

float Time::DeltaTime() {
    const Clock& c = CurrentClock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return CurrentClock().unscaledDeltaTime; }
float Time::TimeScale() { return CurrentClock().timeScale; }
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so game time can stop but not run backwards.
    if (World* w = World::Current()) w->Time().timeScale = scale < 0 ? 0 : scale;
}
float Time::FixedDeltaTime() { return CurrentClock().fixedDeltaTime; }
// The clock adds up in double and is narrowed only here, so small steps are not lost in a long
// session.
float Time::TimeSinceStart() { return static_cast<float>(CurrentClock().time); }
float Time::UnscaledTime() { return static_cast<float>(CurrentClock().unscaledTime); }
int Time::FrameCount() { return CurrentClock().frameCount; }

int Application::TargetFrameRate() { return CurrentClock().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) {
    if (World* w = World::Current()) w->Time().targetFrameRate = fps;
}

}  // namespace qv
