#pragma once
// What a routine can wait on. Every wait lasts at least into the next frame
// (a zero-second wait included), except a condition that already holds, which
// does not wait at all. When each wait resumes within the frame is written
// down in RoutineScheduler.h.
#include <coroutine>
#include <utility>

#include "engine/routine/Routine.h"

namespace qv {

// Resumes in the routines phase of the next frame. Before every resume the
// scheduler records "next frame, counted from this one" as the routine's wait
// (the other waits overwrite it), so this one has nothing left to write: the
// most common wait costs no more than a bare suspension.
struct NextFrame : RoutineWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise>) const noexcept {}
    void await_resume() const noexcept {}
};

// Seconds of game time: frozen while the time scale is 0.
struct WaitForSeconds : RoutineWait {
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
    float seconds;
};

// Seconds of unscaled (real) time: runs on while the game is paused.
struct WaitForSecondsRealtime : RoutineWait {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
    float seconds;
};

// Resumes in the EndOfFrame phase, after LateUpdate and rendering.
struct WaitForEndOfFrame : RoutineWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) const noexcept;
    void await_resume() const noexcept {}
};

namespace routine_detail {
inline void BeginPoll(RoutineTask& task, bool (*poll)(void*), void* target) noexcept {
    task.kind = WaitKind::Condition;
    task.poll = poll;
    task.pollTarget = target;
}
}  // namespace routine_detail

// Checked at once; if false, checked again once per frame in the routines
// phase, from the next frame on, until true. The condition lives in the
// coroutine frame for as long as the wait lasts.
template <typename F>
class WaitUntil : public RoutineWait {
public:
    explicit WaitUntil(F condition) : condition(std::move(condition)) {}
    bool await_ready() { return static_cast<bool>(condition()); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
        routine_detail::BeginPoll(*h.promise().task, &Poll, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Poll(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->condition()); }
    F condition;
};
template <typename F>
WaitUntil(F) -> WaitUntil<F>;

// The same, for as long as the condition holds.
template <typename F>
class WaitWhile : public RoutineWait {
public:
    explicit WaitWhile(F condition) : condition(std::move(condition)) {}
    bool await_ready() { return !static_cast<bool>(condition()); }
    void await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
        routine_detail::BeginPoll(*h.promise().task, &Poll, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Poll(void* self) { return !static_cast<bool>(static_cast<WaitWhile*>(self)->condition()); }
    F condition;
};
template <typename F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace qv
