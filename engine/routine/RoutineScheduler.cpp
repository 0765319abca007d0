#include "engine/routine/RoutineScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Behaviour.h"

namespace qv {

RoutineScheduler::RoutineScheduler(World& w) : world(w) {
    runList.reserve(RESERVED_ROUTINES);
    endOfFrameQueue.reserve(RESERVED_ROUTINES);
    endOfFrameWork.reserve(RESERVED_ROUTINES);
    world.AddPhaseSystem(FramePhase::Routines, this);
    world.AddPhaseSystem(FramePhase::EndOfFrame, this);
}

RoutineScheduler::~RoutineScheduler() {
    // The world stops routines with their objects before its systems go, so
    // this only finds routines of owners that outlive the world's objects.
    // Index loops: a destructor may still start a routine and add a block.
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (std::size_t i = 0; i < BLOCK_SIZE; ++i) {
            RoutineTask& t = blocks[b][i];
            if (t.live && !t.running) Retire(&t);
        }
    }
}

void RoutineScheduler::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Routines) {
        RunRoutinesPass();
    } else if (phase == FramePhase::EndOfFrame) {
        RunEndOfFramePass();
    }
}

// ---------------------------------------------------------------- passes

void RoutineScheduler::RunRoutinesPass() {
    if (holes > 0) Compact();
    const Clock& clock = world.Time();
    const int frame = clock.frameCount;
    const double gameTime = clock.time + TIME_TOLERANCE;
    const double realTime = clock.unscaledTime + TIME_TOLERANCE;
    ++traversing;
    // Routines started during the pass are appended past `count`: they have
    // run already and wait for the next frame. Index, not iterator: starting a
    // routine may grow the list.
    const std::size_t count = runList.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* t = runList[i];
        if (t == nullptr) continue;
        if (t->ownerDisabled) [[unlikely]] {
            if (OwnerWentInactive(t)) continue;
        }
        if (t->frame >= frame) continue;  // begun this frame: not yet
        if (t->kind == WaitKind::NextFrame) [[likely]] {
            ResumeInFrame(t, frame);
            continue;
        }
        switch (t->kind) {
            case WaitKind::GameTime:
                if (gameTime >= t->until) ResumeInFrame(t, frame);
                break;
            case WaitKind::RealTime:
                if (realTime >= t->until) ResumeInFrame(t, frame);
                break;
            case WaitKind::Condition:
                Poll(t);
                break;
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
                break;
        }
    }
    --traversing;
    if (holes > 0) Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    // Waits begun during this pass land in the fresh queue: next frame's.
    endOfFrameWork.swap(endOfFrameQueue);
    for (std::size_t i = 0; i < endOfFrameWork.size(); ++i) {
        const QueuedTask entry = endOfFrameWork[i];
        RoutineTask* t = entry.task;
        if (t->generation != entry.generation || t->kind != WaitKind::EndOfFrame) continue;
        if (t->ownerDisabled && OwnerWentInactive(t)) continue;
        Resume(t);
    }
    endOfFrameWork.clear();
    if (endOfFrameWork.capacity() < endOfFrameQueue.capacity())
        endOfFrameWork.reserve(endOfFrameQueue.capacity());
}

void RoutineScheduler::QueueEndOfFrame(RoutineTask& task) {
    task.kind = WaitKind::EndOfFrame;
    endOfFrameQueue.push_back({&task, task.generation});
}

// ---------------------------------------------------------------- running

void RoutineScheduler::Resume(RoutineTask* t) {
    ResumeInFrame(t, world.Time().frameCount);
}

void RoutineScheduler::ResumeInFrame(RoutineTask* t, int frame) {
    // Whatever the body awaits next records its own wait over this one; a
    // NextFrame records nothing (see Waits.h).
    t->kind = WaitKind::NextFrame;
    t->frame = frame;
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->ending != 0) [[unlikely]]
        Retire(t);
}

void RoutineScheduler::Poll(RoutineTask* t) {
    // The condition may stop this very routine; its frame (which holds the
    // condition) must outlive the call.
    t->running = true;
    const bool ready = t->poll(t->pollTarget);
    t->running = false;
    if ((t->ending & ROUTINE_STOP_REQUESTED) != 0) {
        Retire(t);
    } else if (ready) {
        Resume(t);
    }
}

bool RoutineScheduler::OwnerWentInactive(RoutineTask* t) {
    Behaviour* owner = t->owner;
    if (owner == nullptr) return false;
    if (owner->IsDestroyed() || owner->gameObject().IsDestroyed() ||
        !owner->gameObject().ActiveInHierarchy()) {
        owner->StopAllRoutines();
        return true;
    }
    if (owner->Enabled()) {
        // Enabled again on an active object: its next deactivation reaches
        // EngineOnDisable, so the watch can end.
        for (RoutineTask* r = owner->firstRoutine; r != nullptr; r = r->nextOwned) r->ownerDisabled = false;
    }
    return false;
}

void RoutineScheduler::WatchDisabledOwner(Behaviour& owner) {
    for (RoutineTask* r = owner.firstRoutine; r != nullptr; r = r->nextOwned) r->ownerDisabled = true;
}

// ---------------------------------------------------------------- starting and stopping

RoutineTask* RoutineScheduler::Adopt(Behaviour& owner, std::string_view name, Routine routine) {
    RoutineTask* t = TakeRecord();
    std::coroutine_handle<RoutinePromise> body = std::exchange(routine.handle, {});
    body.promise().task = t;
    t->root = body;
    t->leaf = body;
    t->scheduler = this;
    t->name.assign(name);
    t->serial = nextSerial++;
    t->kind = WaitKind::None;
    t->frame = world.Time().frameCount;
    t->live = true;
    Link(owner, t);
    t->ownerDisabled = !owner.Enabled();
    if (traversing == 0 && holes > runList.size() / 2) Compact();
    t->runIndex = static_cast<int>(runList.size());
    runList.push_back(t);
    ++liveCount;
    return t;
}

void RoutineScheduler::Stop(RoutineTask* t) {
    if (!t->live || (t->ending & ROUTINE_STOP_REQUESTED) != 0) return;
    Unlink(t);
    if (t->running) {
        t->ending |= ROUTINE_STOP_REQUESTED;
        return;
    }
    Retire(t);
}

RoutineTask* RoutineScheduler::Find(RoutineId id) const {
    if (!id.Valid()) return nullptr;
    const std::size_t block = id.index / BLOCK_SIZE;
    if (block >= blocks.size()) return nullptr;
    RoutineTask* t = &blocks[block][id.index % BLOCK_SIZE];
    return t->live && (t->ending & ROUTINE_STOP_REQUESTED) == 0 && t->generation == id.generation ? t
                                                                                                  : nullptr;
}

void RoutineScheduler::Retire(RoutineTask* t) {
    Unlink(t);
    if (t->runIndex >= 0) {
        runList[t->runIndex] = nullptr;
        t->runIndex = -1;
        ++holes;
    }
    std::coroutine_handle<> root = t->root;
    t->root = {};
    t->leaf = {};
    t->live = false;
    t->kind = WaitKind::None;
    t->poll = nullptr;
    t->pollTarget = nullptr;
    t->ending = 0;
    t->ownerDisabled = false;
    if (++t->generation == 0) t->generation = 1;  // 0 marks an invalid id
    t->nextOwned = freeRecords;
    freeRecords = t;
    --liveCount;
    // Last, with the record already free: the locals' destructors may start
    // and stop routines, and may even take this record again.
    root.destroy();
}

RoutineTask* RoutineScheduler::TakeRecord() {
    if (freeRecords == nullptr) {
        auto block = std::make_unique<RoutineTask[]>(BLOCK_SIZE);
        const std::size_t base = blocks.size() * BLOCK_SIZE;
        // Pushed in reverse so that records are handed out in index order.
        for (std::size_t i = BLOCK_SIZE; i-- > 0;) {
            block[i].index = static_cast<std::uint32_t>(base + i);
            block[i].nextOwned = freeRecords;
            freeRecords = &block[i];
        }
        blocks.push_back(std::move(block));
    }
    RoutineTask* t = freeRecords;
    freeRecords = t->nextOwned;
    t->nextOwned = nullptr;
    return t;
}

void RoutineScheduler::Link(Behaviour& owner, RoutineTask* t) {
    t->owner = &owner;
    t->prevOwned = owner.lastRoutine;
    t->nextOwned = nullptr;
    if (owner.lastRoutine != nullptr) {
        owner.lastRoutine->nextOwned = t;
    } else {
        owner.firstRoutine = t;
    }
    owner.lastRoutine = t;
}

void RoutineScheduler::Unlink(RoutineTask* t) {
    Behaviour* owner = t->owner;
    if (owner == nullptr) return;
    if (t->prevOwned != nullptr) {
        t->prevOwned->nextOwned = t->nextOwned;
    } else {
        owner->firstRoutine = t->nextOwned;
    }
    if (t->nextOwned != nullptr) {
        t->nextOwned->prevOwned = t->prevOwned;
    } else {
        owner->lastRoutine = t->prevOwned;
    }
    t->owner = nullptr;
    t->prevOwned = t->nextOwned = nullptr;
}

void RoutineScheduler::Compact() {
    if (traversing > 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < runList.size(); ++i) {
        RoutineTask* t = runList[i];
        if (t == nullptr) continue;
        t->runIndex = static_cast<int>(out);
        runList[out++] = t;
    }
    runList.resize(out);
    holes = 0;
}

}  // namespace qv
