#pragma once
// Runs the world's routines. One per world: world.System<RoutineScheduler>()
// (a Behaviour creates it on its first StartRoutine). Game code talks to
// Behaviour; the scheduler is the engine side.
//
// When routines run, relative to the frame (World::Step):
//   input -> pending Starts -> fixed steps -> Update -> [Routines] -> Tweens
//   -> LateUpdate -> Render -> [EndOfFrame] -> pending destroys -> scene loads
// - StartRoutine runs the body at once, up to its first wait, wherever it is
//   called (a callback, another routine, outside any frame).
// - NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil and WaitWhile
//   resume in the Routines phase, never in the frame (nor the phase pass) the
//   wait began in. NextFrame: the next frame. Seconds: the first later frame
//   whose game time (unscaled time for the realtime wait) has reached the
//   wait's start plus its length, so a wait of 0 (or less) is one frame and
//   WaitForSeconds never ends while the time scale is 0. A condition is checked
//   when the wait begins (a condition already met does not wait) and then once
//   per frame in the Routines phase from the next frame on.
// - WaitForEndOfFrame resumes in the EndOfFrame phase of the same frame when it
//   begins before that phase (in Update, a routine, LateUpdate, Render); begun
//   during EndOfFrame or outside a frame, it resumes in the next frame's.
// - Awaiting a routine runs it at once; the outer body carries on the moment
//   the inner one ends, in the same pass.
// - Within a phase, due routines resume in the order they were started.
//   Routines started during the Routines phase run at once and are first
//   resumed in the next frame.
// - Stopping: StopRoutine / StopAllRoutines, deactivating the owner's object
//   and destroying the owner (or its object) destroy the coroutine frame at
//   once, running the destructors of its locals; a routine that is itself
//   running at that moment is destroyed when it next suspends. Disabling only
//   the owner component leaves its routines running; if its object is then
//   deactivated, they stop at the start of the next routines or end-of-frame
//   pass (a disabled component hears no OnDisable).
//
// Storage is kept between frames: resuming allocates nothing. Starting a
// routine may allocate (its coroutine frame, a block of records now and then,
// a name longer than the small-string buffer of a reused record).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineId.h"
#include "engine/routine/RoutineTask.h"

namespace qv {

class Behaviour;

class RoutineScheduler : public FrameSystem {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void RunPhase(FramePhase phase) override;

    // --- for Behaviour ---
    // Takes the routine over for `owner`, without running it yet.
    RoutineTask* Adopt(Behaviour& owner, std::string_view name, Routine routine);
    // Runs the routine's current body until it next suspends or ends.
    void Resume(RoutineTask* task);
    // Destroys the routine now, or marks it to be destroyed when it next
    // suspends if it is running. Either way it no longer counts as running.
    void Stop(RoutineTask* task);
    // The live routine an id names, or nullptr.
    RoutineTask* Find(RoutineId id) const;
    static RoutineId IdOf(const RoutineTask& task) { return {task.index, task.generation}; }
    // Routines started from now on get serials at or above this.
    std::uint64_t NextSerial() const { return nextSerial; }
    // The owner was disabled while its object stays active: its routines go
    // on, but must be watched for the object going inactive.
    void WatchDisabledOwner(Behaviour& owner);

    // --- for the awaitables ---
    const Clock& WorldClock() const { return world.Time(); }
    void QueueEndOfFrame(RoutineTask& task);

    // Started routines that have not ended or been stopped.
    std::size_t RunningCount() const { return liveCount; }

private:
    static constexpr std::size_t BLOCK_SIZE = 256;
    static constexpr std::size_t RESERVED_ROUTINES = 1024;
    // Float frame times summed into a double drift a little; a wait this close
    // to its end counts as ended rather than costing a whole extra frame.
    static constexpr double TIME_TOLERANCE = 1e-5;

    struct QueuedTask {
        RoutineTask* task;
        std::uint32_t generation;
    };

    void RunRoutinesPass();
    void RunEndOfFramePass();
    void ResumeInFrame(RoutineTask* task, int frame);
    void Poll(RoutineTask* task);
    bool OwnerWentInactive(RoutineTask* task);
    void Retire(RoutineTask* task);
    RoutineTask* TakeRecord();
    void Link(Behaviour& owner, RoutineTask* task);
    void Unlink(RoutineTask* task);
    void Compact();

    World& world;
    std::vector<std::unique_ptr<RoutineTask[]>> blocks;
    RoutineTask* freeRecords = nullptr;
    // Live routines in start order; stopped ones leave a hole until compacted.
    std::vector<RoutineTask*> runList;
    std::size_t holes = 0;
    int traversing = 0;
    std::vector<QueuedTask> endOfFrameQueue, endOfFrameWork;
    std::size_t liveCount = 0;
    std::uint64_t nextSerial = 1;
};

}  // namespace qv
