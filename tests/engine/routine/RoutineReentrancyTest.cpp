// Routines that stop, start and destroy from inside their own bodies. The test
// build runs under AddressSanitizer: a frame resumed or touched after being
// freed fails here.
#include <gtest/gtest.h>

#include "tests/engine/routine/RoutineTestSupport.h"

using namespace qv;
using namespace qv::routine_test;

namespace {
// Supplies routines that change the set of running routines while one of them is executing, and
// checks what survives. Stage bundles a world, a journal and one Actor; the tests start the
// Actor's coroutines, step the world and compare the journal, the frame counters and the count of
// live guards. The rule under test is that another routine is destroyed at once when stopped,
// whereas a routine that stops itself runs on to its next wait and ends there. Destructors and
// wait conditions that call back into StopRoutine are covered too.
class Actor : public Behaviour {
public:
    Actor(Journal* j, int* a) : journal(j), alive(a) {}

    // Stops its own name, then goes on to its next wait, where it ends.
    Routine StopsItself() {
        Alive guard(*alive);
        // The body is still executing here, so its frame has to outlive this call; the note below
        // proves that it does.
        StopRoutine("Self");
        journal->Note("self: after stop");
        co_await NextFrame();
        journal->Note("self: resumed");  // must not happen
    }
    Routine StopsAll() {
        Alive guard(*alive);
        // Other routines of this actor are destroyed inside this call, while this one lasts until
        // the wait below.
        StopAllRoutines();
        co_await NextFrame();
        journal->Note("all: resumed");  // must not happen
    }
    Routine StopsOther(const char* other) {
        Alive guard(*alive);
        co_await NextFrame();
        // This routine's own guard is in both readings and cancels out, so the difference counts
        // only bodies destroyed by the stop.
        const int before = *alive;
        StopRoutine(other);
        journal->Note("stopper: other gone " + std::to_string(before - *alive));
    }
    Routine StartsOther() {
        journal->Note("starter: before");
        // The new routine runs up to its first wait before this call returns, so its note falls
        // between the two around it.
        StartRoutine("Started", Noter("started"));
        journal->Note("starter: after");
        co_await NextFrame();
        journal->Note("starter: resumed");
    }
    Routine Noter(const char* what) {
        journal->Note(std::string(what) + ": runs");
        co_await NextFrame();
        journal->Note(std::string(what) + ": resumed");
    }
    Routine DestroysOwnObject(bool immediately) {
        Alive guard(*alive);
        co_await NextFrame();
        if (immediately) {
            world().DestroyImmediate(&gameObject());
        } else {
            world().Destroy(&gameObject());
        }
        journal->Note("destroyer: after destroy");
        co_await NextFrame();
        journal->Note("destroyer: resumed");  // must not happen
    }
    Routine ConditionStopsItself() {
        Alive guard(*alive);
        co_await WaitUntil([this] {
            // The condition is also checked when the wait begins, in frame 0, so it has to hold
            // off until a later frame to stop the routine from within a step.
            if (world().Time().frameCount < 2) return false;
            StopRoutine("Condition");
            // Even a true result must not resume the body, because the routine was stopped just
            // before.
            return true;
        });
        journal->Note("condition: resumed");  // must not happen
    }
    // Its local, when destroyed, stops another routine of the same owner.
    Routine StopsAnotherWhenDestroyed(const char* other) {
        struct StopOnExit {
            Actor* actor;
            const char* other;
            // Runs while this routine's frame is being destroyed, so it enters StopRoutine in the
            // middle of another stop.
            ~StopOnExit() { actor->StopRoutine(other); }
        } stopOnExit{this, other};
        // Declared after stopOnExit and therefore destroyed before it: the count drops first, then
        // the other routine is stopped.
        Alive guard(*alive);
        for (;;) co_await NextFrame();
    }
    Routine Ticks(int* frames) {
        Alive guard(*alive);
        for (;;) {
            // Counts before waiting, so the start alone gives 1.
            ++*frames;
            co_await NextFrame();
        }
    }

    Journal* journal;
    int* alive;
};

struct Stage {
    int alive = 0;  // first: routine locals may be destroyed with the world
    World world;
    // Members are built in declaration order: the journal needs the world, and the actor needs
    // both.
    Journal journal{world};
    Actor* actor = world.CreateObject("Actor")->AddComponent<Actor>(&journal, &alive);
};
}  // namespace

TEST(RoutineReentrancy, ARoutineStoppingItselfEndsAtItsNextWait) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "StopAllRoutines" : "StopRoutine(own name)");
        Stage s;
        int frames = 0;
        s.actor->StartRoutine("Ticks", s.actor->Ticks(&frames));
        const char* name = all ? "All" : "Self";
        s.actor->StartRoutine(name, all ? s.actor->StopsAll() : s.actor->StopsItself());
        // Already false with no step taken, since the body reached its wait inside StartRoutine.
        EXPECT_FALSE(s.actor->IsRoutineRunning(name));
        EXPECT_EQ(s.alive, all ? 0 : 1);  // StopAllRoutines took Ticks too
        StepFrames(s.world, 2);
        EXPECT_EQ(s.journal.lines,
                  all ? std::vector<std::string>{} : std::vector<std::string>{"0:self: after stop"});
        // Ticks counts 1 + 2 = 3 if left alone, and stays at 1 if StopAllRoutines destroyed it
        // before the first step.
        EXPECT_EQ(frames, all ? 1 : 3);
    }
}

TEST(RoutineReentrancy, ARoutineStoppingAnotherDestroysItAtOnce) {
    // Started before or after the stopper: a victim later in the same pass
    // must not be resumed once stopped.
    for (bool victimFirst : {true, false}) {
        SCOPED_TRACE(victimFirst ? "victim started first" : "victim started last");
        Stage s;
        int frames = 0;
        if (victimFirst) s.actor->StartRoutine("Victim", s.actor->Ticks(&frames));
        s.actor->StartRoutine("Stopper", s.actor->StopsOther("Victim"));
        if (!victimFirst) s.actor->StartRoutine("Victim", s.actor->Ticks(&frames));
        StepFrames(s.world, 2);
        EXPECT_EQ(s.journal.lines, (std::vector<std::string>{"1:stopper: other gone 1"}));
        // A victim started first gets its turn in frame 1 before the stopper, giving 2; one
        // started last is stopped before its turn and keeps the 1 from its start.
        EXPECT_EQ(frames, victimFirst ? 2 : 1);
        EXPECT_EQ(s.alive, 0);
    }
}

TEST(RoutineReentrancy, ARoutineStartingAnotherRunsItAtOnce) {
    Stage s;
    s.actor->StartRoutine("Starter", s.actor->StartsOther());
    StepFrames(s.world, 1);
    // In frame 1 the starter resumes first although the started routine began waiting earlier: the
    // pass follows the order of starting, not of waiting.
    EXPECT_EQ(s.journal.lines,
              (std::vector<std::string>{"0:starter: before", "0:started: runs", "0:starter: after",
                                        "1:starter: resumed", "1:started: resumed"}));
}

TEST(RoutineReentrancy, ARoutineDestroyingItsOwnObjectEnds) {
    for (bool immediately : {true, false}) {
        SCOPED_TRACE(immediately ? "DestroyImmediate" : "Destroy");
        Stage s;
        s.actor->StartRoutine("Destroyer", s.actor->DestroysOwnObject(immediately));
        s.world.Step(FRAME);
        EXPECT_EQ(s.alive, 0);  // at its next wait, or at the end of the frame
        StepFrames(s.world, 2);
        EXPECT_EQ(s.journal.lines, (std::vector<std::string>{"1:destroyer: after destroy"}));
        EXPECT_EQ(s.world.System<RoutineScheduler>().RunningCount(), 0u);
    }
}

TEST(RoutineReentrancy, AConditionStoppingItsOwnRoutineEndsIt) {
    Stage s;
    s.actor->StartRoutine("Condition", s.actor->ConditionStopsItself());
    // The condition stops the routine in frame 2; the two further steps would reveal a late
    // resume.
    StepFrames(s.world, 4);
    EXPECT_EQ(s.alive, 0);
    EXPECT_TRUE(s.journal.lines.empty());
}

TEST(RoutineReentrancy, DestructorsOfStoppedRoutinesMayStopOthers) {
    struct Case {
        const char* label;
        void (*stop)(Stage&);
    };
    const Case cases[] = {
        {"stopped by name", [](Stage& s) { s.actor->StopRoutine("Guard"); }},
        {"all stopped", [](Stage& s) { s.actor->StopAllRoutines(); }},
        {"object deactivated", [](Stage& s) { s.actor->gameObject().SetActive(false); }},
        {"object destroyed", [](Stage& s) { s.world.Destroy(&s.actor->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Stage s;
        int frames = 0;
        // Guard's destructor targets Ward, which is still running when the stop begins. Except
        // when stopping by name, the same operation has to end Ward as well, so both ways of
        // ending it meet.
        s.actor->StartRoutine("Guard", s.actor->StopsAnotherWhenDestroyed("Ward"));
        s.actor->StartRoutine("Ward", s.actor->Ticks(&frames));
        StepFrames(s.world, 1);
        c.stop(s);
        // Exactly 0 also rules out a body destroyed twice, which would take the count below zero.
        EXPECT_EQ(s.alive, 0);
        EXPECT_EQ(s.world.System<RoutineScheduler>().RunningCount(), 0u);
    }
}
