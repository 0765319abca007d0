// Starting, stopping and asking about routines by name and by id.
#include <gtest/gtest.h>

#include "tests/engine/routine/RoutineTestSupport.h"

using namespace qv;
using namespace qv::routine_test;

namespace {
// Checks that a component's routines can be started, stopped and queried by name or by id. Most
// tests build a World, add Host components, start small coroutines that report through pointers,
// and compare those counters with what the component says. The first segment of a body runs inside
// StartRoutine and later ones run while the world is stepped, so expected counts are one for the
// start plus one per step. Refused starts are told apart by an invalid id and a logged error.
Routine Once(bool* ran) {
    *ran = true;
    // Makes the function a coroutine even though it waits for nothing, so the whole body finishes
    // within its first segment.
    co_return;
}

Routine TwoFrames(int* frames) {
    ++*frames;
    co_await NextFrame();
    ++*frames;
}
}  // namespace

TEST(RoutineNames, StopByNameStopsEveryRoutineOfThatNameAndOnlyThose) {
    World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    int a1 = 0, a2 = 0, b = 0, alive = 0;
    host->StartRoutine("A", Tick(&a1, &alive));
    host->StartRoutine("A", Tick(&a2, &alive));  // a running name does not replace the first
    host->StartRoutine("B", Tick(&b, &alive));
    StepFrames(world, 2);
    // One count from the start plus one for each of the two steps.
    EXPECT_EQ(a1, 3);
    EXPECT_EQ(a2, 3);
    EXPECT_EQ(host->RunningRoutineCount(), 3);
    EXPECT_TRUE(host->IsRoutineRunning("A"));

    EXPECT_EQ(host->StopRoutine("A"), 2);
    EXPECT_FALSE(host->IsRoutineRunning("A"));
    EXPECT_TRUE(host->IsRoutineRunning("B"));
    EXPECT_EQ(alive, 1);  // both A frames destroyed at once
    StepFrames(world, 2);
    EXPECT_EQ(a1, 3);
    EXPECT_EQ(a2, 3);
    // B ran through all four steps, 1 + 4 = 5, while both A counters stay at 3.
    EXPECT_EQ(b, 5);
    // Stopping a name with nothing running under it returns a count of 0.
    EXPECT_EQ(host->StopRoutine("A"), 0);
    EXPECT_FALSE(host->IsRoutineRunning("Missing"));
}

TEST(RoutineNames, NamesBelongToTheirComponent) {
    World world;
    GameObject* go = world.CreateObject("Host");
    Host* first = go->AddComponent<Host>();
    // Both components sit on the same object, so sharing an object is not enough to share names.
    Host* second = go->AddComponent<Host>();
    int f = 0, s = 0, alive = 0;
    first->StartRoutine("Run", Tick(&f, &alive));
    second->StartRoutine("Run", Tick(&s, &alive));
    EXPECT_EQ(first->StopRoutine("Run"), 1);
    EXPECT_TRUE(second->IsRoutineRunning("Run"));
    second->StopAllRoutines();
    EXPECT_FALSE(second->IsRoutineRunning("Run"));
    EXPECT_EQ(alive, 0);
}

TEST(RoutineNames, AnIdStopsExactlyItsOwnRoutine) {
    World world;
    GameObject* go = world.CreateObject("Host");
    Host* host = go->AddComponent<Host>();
    Host* other = go->AddComponent<Host>();
    int first = 0, second = 0, alive = 0;
    RoutineId a = host->StartRoutine("Run", Tick(&first, &alive));
    RoutineId b = host->StartRoutine("Run", Tick(&second, &alive));
    ASSERT_TRUE(a.Valid());
    EXPECT_NE(a, b);
    EXPECT_FALSE(other->StopRoutine(a));  // not the other component's routine
    EXPECT_TRUE(host->StopRoutine(a));
    EXPECT_FALSE(host->IsRoutineRunning(a));
    EXPECT_TRUE(host->IsRoutineRunning(b));
    EXPECT_FALSE(host->StopRoutine(a));  // already stopped
    // The record of a stopped routine is reused; the old id still reads stopped.
    RoutineId c = host->StartRoutine("Run", Tick(&first, &alive));
    EXPECT_FALSE(host->IsRoutineRunning(a));
    EXPECT_TRUE(host->IsRoutineRunning(c));
    // The guards of b and c remain; the one in a went when it was stopped.
    EXPECT_EQ(alive, 2);
}

TEST(RoutineNames, ARoutineThatEndsIsNoLongerRunning) {
    World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    bool ran = false;
    RoutineId once = host->StartRoutine("Once", Once(&ran));
    EXPECT_TRUE(ran);  // the first segment runs inside StartRoutine
    // A valid id means the start was accepted, not that the routine is still running.
    EXPECT_TRUE(once.Valid());
    EXPECT_FALSE(host->IsRoutineRunning("Once"));
    EXPECT_FALSE(host->IsRoutineRunning(once));

    int frames = 0;
    RoutineId two = host->StartRoutine("Two", TwoFrames(&frames));
    EXPECT_EQ(frames, 1);
    EXPECT_TRUE(host->IsRoutineRunning(two));
    world.Step(FRAME);
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(host->IsRoutineRunning("Two"));
    EXPECT_EQ(world.System<RoutineScheduler>().RunningCount(), 0u);
}

TEST(RoutineNames, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* go = world.CreateObject("Child", &parent->transform());
    Host* host = go->AddComponent<Host>();
    struct Case {
        const char* label;
        GameObject* deactivate;
    };
    // In the second case the child's own flag stays on and only the parent makes it inactive.
    for (Case c : {Case{"object itself", go}, Case{"its parent", parent}}) {
        SCOPED_TRACE(c.label);
        c.deactivate->SetActive(false);
        // A fresh capture for each case, so an error logged by the first cannot satisfy the
        // second.
        LogCapture log;
        bool ran = false;
        RoutineId id = host->StartRoutine("Once", Once(&ran));
        EXPECT_FALSE(id.Valid());
        // Calling Once only creates the coroutine; a refused start leaves its body unrun.
        EXPECT_FALSE(ran);
        EXPECT_TRUE(log.Contains("Cannot start 'Once' on 'Child'"));
        EXPECT_FALSE(host->IsRoutineRunning("Once"));
        // Without this the second case would not isolate the parent, and the final start would be
        // refused too.
        c.deactivate->SetActive(true);
    }
    LogCapture log;
    bool ran = false;
    EXPECT_TRUE(host->StartRoutine("Once", Once(&ran)).Valid());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(log.HasErrors());
}

TEST(RoutineNames, StartingAnEmptyRoutineIsRefusedWithAnError) {
    World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    LogCapture log;
    // A default-constructed Routine has no body to run, so the start yields an invalid id.
    EXPECT_FALSE(host->StartRoutine("Nothing", Routine{}).Valid());
    EXPECT_TRUE(log.Contains("Cannot start 'Nothing'"));
}
