/*
 * Starts, stops and queries the routines of one component through the list of records headed by
 * firstRoutine. StartRoutine hands the body to the world's RoutineScheduler, which links a record
 * into this list and then resumes it; stopping or ending a routine unlinks it again. Calls that
 * take a name search the list, while calls that take an id ask the scheduler and then check the
 * owner.
 */
#include "engine/routine/Behaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineTask.h"

namespace qv {

Behaviour::~Behaviour() {
    // Normally EngineOnDestroy has emptied the list already.
    if (firstRoutine != nullptr) StopAllRoutines();
}

RoutineId Behaviour::StartRoutine(std::string_view name, Routine routine) {
    if (!routine.Valid()) {
        Log::Error("[Routine] Cannot start '" + std::string(name) + "': it has no body");
        return {};
    }
    if (IsDestroyed() || !gameObject().ActiveInHierarchy()) {
        Log::Error("[Routine] Cannot start '" + std::string(name) + "' on '" + gameObject().Name() +
                   "': the object is inactive or destroyed");
        return {};
    }
    RoutineScheduler& scheduler = world().System<RoutineScheduler>();
    RoutineTask* task = scheduler.Adopt(*this, name, std::move(routine));
    // The id must be read before Resume: a body that ends without waiting is retired there, which
    // raises the record's generation and frees it for reuse.
    const RoutineId id = RoutineScheduler::IdOf(*task);
    scheduler.Resume(task);
    return id;
}

template <typename Match>
int Behaviour::StopMatching(Match&& match) {
    if (firstRoutine == nullptr) return 0;
    RoutineScheduler& scheduler = *firstRoutine->scheduler;
    // Destroying a routine runs its locals' destructors, which may start or
    // stop routines here; so stop one at a time, search again from the head,
    // and leave alone any routine started after this call began.
    const std::uint64_t limit = scheduler.NextSerial();
    int stopped = 0;
    for (;;) {
        RoutineTask* task = firstRoutine;
        while (task != nullptr && !(task->serial < limit && match(*task))) task = task->nextOwned;
        if (task == nullptr) return stopped;
        // Stop unlinks the record even when its body is running and only gets marked, so the next
        // search cannot find it again and the loop ends.
        scheduler.Stop(task);
        ++stopped;
    }
}

int Behaviour::StopRoutine(std::string_view name) {
    return StopMatching([name](const RoutineTask& t) { return t.name == name; });
}

bool Behaviour::StopRoutine(RoutineId id) {
    if (firstRoutine == nullptr) return false;
    RoutineScheduler& scheduler = *firstRoutine->scheduler;
    RoutineTask* task = scheduler.Find(id);
    // Find accepts a live routine of any component, so the owner decides whether it is ours.
    if (task == nullptr || task->owner != this) return false;
    scheduler.Stop(task);
    return true;
}

void Behaviour::StopAllRoutines() {
    StopMatching([](const RoutineTask&) { return true; });
}

bool Behaviour::IsRoutineRunning(std::string_view name) const {
    for (RoutineTask* t = firstRoutine; t != nullptr; t = t->nextOwned) {
        if (t->name == name) return true;
    }
    return false;
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    if (firstRoutine == nullptr) return false;
    RoutineTask* task = firstRoutine->scheduler->Find(id);
    return task != nullptr && task->owner == this;
}

int Behaviour::RunningRoutineCount() const {
    int n = 0;
    // A running routine marked to stop is already off the list and not counted.
    for (RoutineTask* t = firstRoutine; t != nullptr; t = t->nextOwned) ++n;
    return n;
}

void Behaviour::EngineOnDisable() {
    if (firstRoutine == nullptr) return;
    if (gameObject().IsDestroyed() || !gameObject().ActiveInHierarchy()) {
        StopAllRoutines();
    } else {
        // A component that is already disabled gets no such call when its object is deactivated
        // later, so the scheduler checks the owner during its passes instead.
        firstRoutine->scheduler->WatchDisabledOwner(*this);
    }
}

void Behaviour::EngineOnDestroy() {
    StopAllRoutines();
}

}  // namespace qv
