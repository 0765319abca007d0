#pragma once
// The base of game components that run routines. A routine belongs to the
// component that started it: it stops when the component's object is
// deactivated or destroyed, or the component itself is destroyed. Disabling
// only the component does not stop it.
//
// Names are labels, not keys: starting a name that is already running starts a
// second routine beside the first. To restart, stop the name first:
//     StopRoutine("Count");
//     StartRoutine("Count", Count(amount));
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineId.h"

namespace qv {

class RoutineScheduler;
struct RoutineTask;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    // Runs the routine at once, up to its first wait, then once per due wait.
    // Refused (error logged, invalid id returned, routine discarded unrun) if
    // the object is inactive or the component destroyed.
    RoutineId StartRoutine(std::string_view name, Routine routine);
    // Stops every routine of that name on this component that is running when
    // called; returns how many.
    int StopRoutine(std::string_view name);
    // Stops that one routine; false if it had already ended or is not ours.
    bool StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;
    bool IsRoutineRunning(RoutineId id) const;
    int RunningRoutineCount() const;

protected:
    // Engine layers deriving from Behaviour that override these must call them.
    void EngineOnDisable() override;
    void EngineOnDestroy() override;

private:
    friend class RoutineScheduler;
    template <typename Match>
    int StopMatching(Match&& match);

    // This component's routines in start order, linked through their records.
    RoutineTask* firstRoutine = nullptr;
    RoutineTask* lastRoutine = nullptr;
};

}  // namespace qv
