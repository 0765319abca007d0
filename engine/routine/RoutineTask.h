#pragma once
// Engine-internal: the scheduler's record of one started routine. A routine
// may await other routines; the whole chain shares one record, and `leaf` is
// the innermost coroutine, the one that is suspended on a wait. The awaitables
// in Waits.h write the wait into the record directly, so a resume costs no call
// into the scheduler. Records live in stable blocks and are reused; the
// generation tells a reused record from its previous life.
#include <coroutine>
#include <cstdint>
#include <string>

namespace qv {

class Behaviour;
class RoutineScheduler;

enum class WaitKind : std::uint8_t {
    None,        // not started, or retired
    NextFrame,   // any later frame; also the state while running (see RoutineScheduler::ResumeInFrame)
    GameTime,    // a later frame whose game time has reached `until`
    RealTime,    // a later frame whose unscaled time has reached `until`
    Condition,   // a later frame on which `poll(pollTarget)` is true
    EndOfFrame,  // the next EndOfFrame phase
};

// Why a routine must be retired as soon as control is back in the scheduler
// (bits of RoutineTask::ending, so that one test after each resume covers all).
enum RoutineEnding : std::uint8_t {
    ROUTINE_FINISHED = 1,        // the outermost body has returned
    ROUTINE_FAULTED = 2,         // an exception escaped one of the bodies
    ROUTINE_STOP_REQUESTED = 4,  // stopped while running
};

struct RoutineTask {
    // --- read on every visit of the routines pass ---
    WaitKind kind = WaitKind::None;
    std::uint8_t ending = 0;     // RoutineEnding bits
    bool running = false;        // inside a resume or a condition poll: stopping is deferred
    bool ownerDisabled = false;  // owner disabled on an active object: watch for deactivation
    int frame = 0;               // frame count when the current wait began
    double until = 0;
    bool (*poll)(void*) = nullptr;
    void* pollTarget = nullptr;
    std::coroutine_handle<> leaf;

    // --- bookkeeping ---
    std::coroutine_handle<> root;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;  // null once unlinked from its owner
    RoutineTask* prevOwned = nullptr;
    RoutineTask* nextOwned = nullptr;  // also the free-list link while unused
    std::uint64_t serial = 0;          // start order, for "stop what runs now"
    std::string name;                  // kept across reuse, so its buffer is too
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    int runIndex = -1;
    bool live = false;
};

}  // namespace qv
