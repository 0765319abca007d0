/*
 * Writes a timed or end-of-frame wait into the routine's shared record as its body suspends,
 * leaving the scheduler to decide when to resume it.
 */
#include "engine/routine/Waits.h"

#include "engine/routine/RoutineScheduler.h"

namespace qv {
namespace {
// Zero, negative and NaN lengths all mean "the next frame".
double Length(float seconds) {
    return seconds > 0 ? static_cast<double>(seconds) : 0.0;
}
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    RoutineTask& t = *h.promise().task;
    t.kind = WaitKind::GameTime;
    // An absolute deadline: 0.5 s begun at 10 s gives 10.5. The start frame was already recorded
    // before the resume.
    t.until = t.scheduler->WorldClock().time + Length(seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    RoutineTask& t = *h.promise().task;
    t.kind = WaitKind::RealTime;
    t.until = t.scheduler->WorldClock().unscaledTime + Length(seconds);
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept {
    RoutineTask& t = *h.promise().task;
    t.scheduler->QueueEndOfFrame(t);
}

}  // namespace qv
