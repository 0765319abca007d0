#pragma once
// A routine is a frame-stepped sequence written as a C++20 coroutine:
//
//     Routine Blink(int times) {
//         for (int i = 0; i < times; ++i) {
//             Show(false);
//             co_await WaitForSeconds(0.1f);
//             Show(true);
//             co_await NextFrame();
//         }
//     }
//     StartRoutine("Blink", Blink(3));
//
// Creating a routine only allocates its coroutine frame; nothing of the body
// runs until a Behaviour starts it (or another routine awaits it), and then it
// runs at once, up to its first wait. Only the waits of Waits.h and other
// routines can be awaited: anything else would suspend the body where the
// scheduler can never find it again.
//
// A member-function routine keeps `this`; a lambda routine keeps a pointer to
// the lambda object, which must therefore outlive the routine (prefer member
// functions or free functions taking their inputs by value). A body should
// re-read its Ref handles after every wait: the world moves on while it sleeps.
#include <concepts>
#include <cstddef>
#include <coroutine>
#include <type_traits>
#include <utility>

#include "engine/routine/RoutineFrames.h"
#include "engine/routine/RoutineTask.h"

namespace qv {

class Routine;
class RoutinePromise;

// Base of every awaitable the scheduler understands.
struct RoutineWait {};

template <typename A>
concept RoutineWaitable = std::derived_from<std::remove_cvref_t<A>, RoutineWait>;

// Awaiting a routine runs it as a part of the awaiting one: same owner, same
// stop, and the outer body carries on, within the same resume, when it ends.
struct NestedRoutineAwaiter {
    std::coroutine_handle<RoutinePromise> inner;

    bool await_ready() const noexcept { return !inner || inner.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> outer) const noexcept;
    void await_resume() const noexcept {}
};

// At the end of a body: hand control back to the routine that awaited it, or
// tell the scheduler that the whole routine is done.
struct RoutineFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> self) const noexcept;
    void await_resume() const noexcept {}
};

class RoutinePromise {
public:
    Routine get_return_object() noexcept;
    // Lazy: the scheduler decides when the body first runs.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Logs the error; the whole routine (every level of it) then stops.
    void unhandled_exception() noexcept;
    // Frames are recycled (RoutineFrames), so starting a routine again
    // allocates nothing.
    static void* operator new(std::size_t size) { return RoutineFrames::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Give(frame, size); }

    // The awaitable is copied into the coroutine frame, so a wait built from
    // temporaries (a condition lambda, say) lives as long as the wait does.
    template <RoutineWaitable A>
    std::remove_cvref_t<A> await_transform(A&& wait) const {
        return std::forward<A>(wait);
    }
    NestedRoutineAwaiter await_transform(const Routine& inner) const noexcept;

    // The record of the started routine this body belongs to.
    RoutineTask* task = nullptr;
    // The body that awaits this one, if any.
    std::coroutine_handle<RoutinePromise> parent;
};

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started (or was awaited and has ended) goes
    // with its object; one handed to StartRoutine is owned by the scheduler.
    ~Routine() { Reset(); }

    // False for a default-constructed or moved-from routine.
    bool Valid() const { return static_cast<bool>(handle); }

private:
    friend class RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<RoutinePromise> h) : handle(h) {}
    void Reset() {
        if (handle) std::exchange(handle, {}).destroy();
    }

    std::coroutine_handle<RoutinePromise> handle;
};

// --- inline definitions (they need the complete promise) ---

inline Routine RoutinePromise::get_return_object() noexcept {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

inline NestedRoutineAwaiter RoutinePromise::await_transform(const Routine& inner) const noexcept {
    return NestedRoutineAwaiter{inner.handle};
}

inline std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> outer) const noexcept {
    RoutinePromise& p = inner.promise();
    p.task = outer.promise().task;
    p.parent = outer;
    p.task->leaf = inner;
    return inner;  // run the inner body now, without growing the stack
}

inline std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> self) const noexcept {
    RoutinePromise& p = self.promise();
    RoutineTask* t = p.task;
    if (t == nullptr) return std::noop_coroutine();
    if (p.parent) {
        // A failed inner body takes the outer ones with it: the scheduler
        // retires the whole chain when control returns to it.
        if ((t->ending & ROUTINE_FAULTED) != 0) return std::noop_coroutine();
        t->leaf = p.parent;
        return p.parent;
    }
    t->ending |= ROUTINE_FINISHED;
    return std::noop_coroutine();
}

}  // namespace qv
