// Routines end with their owner's object, not with the owner's enabled flag.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/routine/RoutineTestSupport.h"

using namespace qv;
using namespace qv::routine_test;

namespace {
// Builds a parent, a child object and a host on the child, so that tests can end a routine's owner
// at any of these levels. Members are initialised in the order declared, and each one here needs
// those above it. The tests start Tick with two counters, step the world and act on the owner:
// frames shows whether the routine still advances, and alive whether it still exists.
struct Scene {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* object = world.CreateObject("Object", &parent->transform());
    Host* host = object->AddComponent<Host>();
};
}  // namespace

TEST(RoutineLifetime, OwnerEventsStopOrKeepRoutines) {
    enum class Outcome { Runs, StopsAtOnce };
    struct Case {
        const char* label;
        std::function<void(Scene&)> act;
        Outcome outcome;
        // Tells whether the host pointer may still be used after the act; in the destroying cases
        // it dangles.
        bool hostSurvives;
    };
    const Case cases[] = {
        {"disabling only the component", [](Scene& s) { s.host->SetEnabled(false); }, Outcome::Runs, true},
        {"deactivating the object", [](Scene& s) { s.object->SetActive(false); }, Outcome::StopsAtOnce, true},
        {"deactivating its parent", [](Scene& s) { s.parent->SetActive(false); }, Outcome::StopsAtOnce, true},
        {"destroying the object", [](Scene& s) { s.world.Destroy(s.object); }, Outcome::StopsAtOnce, false},
        {"destroying its parent", [](Scene& s) { s.world.Destroy(s.parent); }, Outcome::StopsAtOnce, false},
        {"destroying the component", [](Scene& s) { s.world.Destroy(s.host); }, Outcome::StopsAtOnce, false},
        // A disabled component hears no OnDisable when its object goes
        // inactive, but the engine hook still stops its routines.
        {"disabling the component, then deactivating the object",
         [](Scene& s) {
             s.host->SetEnabled(false);
             s.object->SetActive(false);
         },
         Outcome::StopsAtOnce, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene s;
        int frames = 0, alive = 0;
        s.host->StartRoutine("Tick", Tick(&frames, &alive));
        StepFrames(s.world, 2);
        // One run when started plus one for each of the two steps.
        ASSERT_EQ(frames, 3);
        c.act(s);  // outside a frame: destruction takes effect at once
        // Checked before any further step, so a stop that waited for the next frame would fail
        // here.
        EXPECT_EQ(alive, c.outcome == Outcome::StopsAtOnce ? 0 : 1);
        StepFrames(s.world, 3);
        // A surviving routine adds three more runs, 3 + 3 = 6; a stopped one stays at 3.
        EXPECT_EQ(frames, c.outcome == Outcome::Runs ? 6 : 3);
        EXPECT_EQ(alive, c.outcome == Outcome::Runs ? 1 : 0);
        if (c.hostSurvives) {
            EXPECT_EQ(s.host->IsRoutineRunning("Tick"), c.outcome == Outcome::Runs);
        }
    }
}

TEST(RoutineLifetime, ADisabledComponentEnabledAgainStillStopsWithItsObject) {
    Scene s;
    int frames = 0, alive = 0;
    s.host->StartRoutine("Tick", Tick(&frames, &alive));
    s.host->SetEnabled(false);
    // The component is disabled during this step, yet the run counts towards the 3 below: one at
    // the start and one per step.
    StepFrames(s.world, 1);
    s.host->SetEnabled(true);
    StepFrames(s.world, 1);
    EXPECT_EQ(frames, 3);
    // Turning the component off and on must not have cut the link between the object and its
    // routines.
    s.object->SetActive(false);
    EXPECT_EQ(alive, 0);
}

TEST(RoutineLifetime, StartingOnADisabledComponentOfAnActiveObjectRuns) {
    Scene s;
    s.host->SetEnabled(false);
    int frames = 0, alive = 0;
    // The handle is valid although the owner is disabled, because its object is still active.
    EXPECT_TRUE(s.host->StartRoutine("Tick", Tick(&frames, &alive)).Valid());
    StepFrames(s.world, 2);
    EXPECT_EQ(frames, 3);
    s.object->SetActive(false);  // no OnDisable reaches the component
    StepFrames(s.world, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(frames, 3);
}

namespace {
// Destroys its own object from Update on a given frame.
class SelfDestroyer : public Host {
public:
    void Update() override {
        // Destroy is called in the middle of a frame here, unlike the cases above that act between
        // frames.
        if (world().Time().frameCount == destroyFrame) world().Destroy(&gameObject());
    }
    int destroyFrame = 0;
};
}  // namespace

TEST(RoutineLifetime, DestroyInAFrameStopsTheRoutineWhenTheDestroyTakesEffect) {
    World world;
    SelfDestroyer* host = world.CreateObject("Doomed")->AddComponent<SelfDestroyer>();
    // Set before the first step; frame 2 is the second of the two steps below, so the routine
    // reaches 1 + 2 = 3 runs.
    host->destroyFrame = 2;
    int frames = 0, alive = 0;
    host->StartRoutine("Tick", Tick(&frames, &alive));
    StepFrames(world, 2);
    EXPECT_EQ(frames, 3);  // still resumed in the frame of the Destroy call
    EXPECT_EQ(alive, 0);   // gone with the object at the end of that frame
    StepFrames(world, 2);
    EXPECT_EQ(frames, 3);
}

TEST(RoutineLifetime, DestroyingTheWorldDestroysRunningRoutines) {
    // Declared outside the block so that they outlive the world: the routines hold pointers to
    // them, and alive drops while the world is being destroyed.
    int frames = 0, alive = 0;
    {
        World world;
        Host* host = world.CreateObject("Host")->AddComponent<Host>();
        host->StartRoutine("A", Tick(&frames, &alive));
        host->StartRoutine("B", Tick(&frames, &alive));
        StepFrames(world, 1);
        // Both routines count into the same variable, so 2 means that neither has ended before the
        // world goes.
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}
