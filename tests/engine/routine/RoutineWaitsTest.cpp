// When each wait resumes, stepped frame by frame at 60 frames a second.
#include <gtest/gtest.h>

#include "tests/engine/routine/RoutineTestSupport.h"

using namespace qv;
using namespace qv::routine_test;

namespace {
// Pins down the frame, and the place within the frame, at which each kind of wait resumes. Most
// tests start a coroutine that writes the frame count through a pointer once its wait is over,
// then step the world at a fixed 1/60 second and compare. Timed waits are tried on the game clock,
// which follows timeScale, and on the real clock, which ignores it. OrderProbe journals its
// callbacks beside its routines to show the order Update, routines, LateUpdate, end of frame.
// Condition waits also count their checks.
enum class Clocked { Game, Real };

Routine WaitThenNoteFrame(Clocked clock, float seconds, World* world, int* resumedAt) {
    if (clock == Clocked::Game) {
        co_await WaitForSeconds(seconds);
    } else {
        co_await WaitForSecondsRealtime(seconds);
    }
    *resumedAt = world->Time().frameCount;
}

// Steps until the flag is set, at most `limit` frames; returns the frame or -1.
int StepUntilSet(World& world, const int& resumedAt, int limit) {
    // The reference is read again before each step, so the loop stops right after the step in
    // which the routine wrote its frame.
    for (int i = 0; i < limit && resumedAt < 0; ++i) world.Step(FRAME);
    return resumedAt;
}
}  // namespace

TEST(RoutineWaits, TimedWaitsResumeAfterTheRightNumberOfFrames) {
    struct Case {
        const char* label;
        Clocked clock;
        float timeScale;
        float seconds;
        int startFrame;     // frames stepped before the routine starts
        int expectedFrame;  // frame count when it resumes; -1: never (within 200 frames)
    };
    // Half a second at 60 steps a second is 30 frames. At half speed each step adds only 1/120
    // second of game time, hence 60, and at double speed 1/30, hence 15. Starting after 7 frames
    // gives 7 + 30 = 37.
    const Case cases[] = {
        {"game time", Clocked::Game, 1.0f, 0.5f, 0, 30},
        {"game time, started later", Clocked::Game, 1.0f, 0.5f, 7, 37},
        {"game time at half speed", Clocked::Game, 0.5f, 0.5f, 0, 60},
        {"game time at double speed", Clocked::Game, 2.0f, 0.5f, 0, 15},
        {"game time, paused", Clocked::Game, 0.0f, 0.5f, 0, -1},
        {"game time, zero seconds is one frame", Clocked::Game, 1.0f, 0.0f, 0, 1},
        {"game time, zero seconds while paused is one frame", Clocked::Game, 0.0f, 0.0f, 0, 1},
        {"game time, negative is one frame", Clocked::Game, 1.0f, -2.0f, 0, 1},
        {"game time, less than a frame", Clocked::Game, 1.0f, 0.001f, 0, 1},
        {"real time", Clocked::Real, 1.0f, 0.5f, 0, 30},
        {"real time, paused", Clocked::Real, 0.0f, 0.5f, 0, 30},
        {"real time at double speed", Clocked::Real, 2.0f, 0.5f, 0, 30},
        {"real time, zero seconds is one frame", Clocked::Real, 0.0f, 0.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        Host* host = world.CreateObject("Host")->AddComponent<Host>();
        // Set before the first step, so the whole wait runs at this scale.
        world.Time().timeScale = c.timeScale;
        StepFrames(world, c.startFrame);
        // Negative means not resumed yet; 0 would not do, since it is a real frame count.
        int resumedAt = -1;
        host->StartRoutine("Wait", WaitThenNoteFrame(c.clock, c.seconds, &world, &resumedAt));
        // The paused case uses up all 200 steps and returns the untouched -1.
        EXPECT_EQ(StepUntilSet(world, resumedAt, 200), c.expectedFrame);
    }
}

TEST(RoutineWaits, PausedGameTimeHoldsAWaitThatThenEndsOnceTimeRunsAgain) {
    World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    int resumedAt = -1;
    host->StartRoutine("Wait", WaitThenNoteFrame(Clocked::Game, 0.5f, &world, &resumedAt));
    StepFrames(world, 10);  // a third of the wait
    world.Time().timeScale = 0;
    StepFrames(world, 100);
    EXPECT_EQ(resumedAt, -1);
    world.Time().timeScale = 1;
    // 10 frames were served before the pause and 20 remain. The frame count keeps rising through
    // the 100 paused frames, so the wait ends at 10 + 100 + 20 = 130.
    EXPECT_EQ(StepUntilSet(world, resumedAt, 200), 130);
}

TEST(RoutineWaits, NextFrameResumesOncePerFrame) {
    World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    int frames = 0, alive = 0;
    host->StartRoutine("Tick", Tick(&frames, &alive));
    EXPECT_EQ(frames, 1);
    for (int i = 1; i <= 5; ++i) {
        world.Step(FRAME);
        EXPECT_EQ(frames, 1 + i);
    }
    world.Time().timeScale = 0;  // frames go on while game time stands still
    world.Step(FRAME);
    // One from the start, five from the loop and one from the paused step.
    EXPECT_EQ(frames, 7);
}

namespace {
// Notes its callbacks; starts the routines the ordering test asks for.
class OrderProbe : public Behaviour {
public:
    explicit OrderProbe(Journal* j) : journal(j) {}
    void Update() override {
        journal->Note("Update");
        if (startInUpdate) {
            // Cleared before starting, so only the first Update starts the routine and the journal
            // holds a single run of it.
            startInUpdate = false;
            StartRoutine("FromUpdate", FromUpdate());
        }
    }
    void LateUpdate() override {
        journal->Note("LateUpdate");
        if (startInLateUpdate) {
            startInLateUpdate = false;
            StartRoutine("FromLateUpdate", FromLateUpdate());
        }
    }
    Routine FromUpdate() {
        journal->Note("routine: started");
        co_await NextFrame();
        journal->Note("routine: next frame");
        // Called during the routines pass of frame 2. The new body runs to its first wait at once,
        // but that wait is not served by the pass still under way.
        StartRoutine("Spawned", Spawned());
        co_await WaitForEndOfFrame();
        journal->Note("routine: end of frame");
        co_await WaitForEndOfFrame();  // begun during EndOfFrame: the next frame's
        journal->Note("routine: end of next frame");
    }
    Routine Spawned() {
        journal->Note("spawned: started");
        co_await NextFrame();
        journal->Note("spawned: next frame");
    }
    Routine FromLateUpdate() {
        // Begun in LateUpdate, which precedes the end of the frame, so it is served in the same
        // frame.
        co_await WaitForEndOfFrame();
        journal->Note("late routine: end of frame");
    }
    Journal* journal;
    bool startInUpdate = true;
    bool startInLateUpdate = true;
};
}  // namespace

TEST(RoutineWaits, WaitsResumeInTheirPlaceInTheFrame) {
    World world;
    Journal journal(world);
    world.CreateObject("Probe")->AddComponent<OrderProbe>(&journal);
    // Three steps are needed because the second end-of-frame wait begins at the end of frame 2 and
    // is served at the end of frame 3.
    StepFrames(world, 3);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "1:Update",
                                 "1:routine: started",  // runs at once, inside Update
                                 "1:LateUpdate",
                                 "1:late routine: end of frame",  // begun in LateUpdate: this frame
                                 "2:Update",
                                 "2:routine: next frame",  // routines phase: after Update...
                                 "2:spawned: started",     // started in the pass: runs at once...
                                 "2:LateUpdate",           // ...before LateUpdate
                                 "2:routine: end of frame",
                                 "3:Update",
                                 "3:spawned: next frame",  // ...but resumes only in the next frame
                                 "3:LateUpdate",
                                 "3:routine: end of next frame",
                             }));
}

namespace {
Routine AwaitUntil(bool* value, int* polls, int* resumedAt, World* world) {
    // The lambda holds copies of the pointers, so each check reads the test's current value and
    // adds to the test's counter.
    co_await WaitUntil([value, polls] {
        ++*polls;
        return *value;
    });
    *resumedAt = world->Time().frameCount;
}

Routine AwaitWhile(bool* value, int* polls, int* resumedAt, World* world) {
    // The opposite sense of WaitUntil: the wait goes on while this returns true.
    co_await WaitWhile([value, polls] {
        ++*polls;
        return *value;
    });
    *resumedAt = world->Time().frameCount;
}
}  // namespace

TEST(RoutineWaits, ConditionsAreCheckedAtOnceThenOncePerFrameInTheRoutinesPhase) {
    struct Case {
        const char* label;
        // Both coroutines share this signature, which lets one table and one test body cover the
        // two waits.
        Routine (*start)(bool*, int*, int*, World*);
        bool release;  // the value that ends the wait
        bool alreadyMet;
    };
    const Case cases[] = {
        {"WaitUntil", AwaitUntil, true, false},
        {"WaitWhile", AwaitWhile, false, false},
        {"WaitUntil, already true", AwaitUntil, true, true},
        {"WaitWhile, already false", AwaitWhile, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        Host* host = world.CreateObject("Host")->AddComponent<Host>();
        // Starts on the blocking value unless the case is already met. WaitWhile releases on
        // false, for example, so its ordinary case starts at true.
        bool value = c.alreadyMet ? c.release : !c.release;
        int polls = 0, resumedAt = -1;
        host->StartRoutine("Wait", c.start(&value, &polls, &resumedAt, &world));
        EXPECT_EQ(polls, 1);  // checked when the wait begins
        if (c.alreadyMet) {
            EXPECT_EQ(resumedAt, 0);  // no wait at all: carried on inside StartRoutine
            continue;
        }
        StepFrames(world, 3);
        EXPECT_EQ(resumedAt, -1);
        // One check when the wait began plus one in each of the three steps.
        EXPECT_EQ(polls, 4);
        value = c.release;
        world.Step(FRAME);
        // The value changes between steps, so the check in frame 4 is the first to see it.
        EXPECT_EQ(resumedAt, 4);
        EXPECT_EQ(polls, 5);
        StepFrames(world, 2);
        EXPECT_EQ(polls, 5);  // the wait is over: no more checks
    }
}

TEST(RoutineWaits, AConditionSetLaterInTheSameFrameIsSeenInTheNextOne) {
    // Routines run before LateUpdate: a condition that LateUpdate makes true
    // ends the wait one frame later.
    class Releaser : public Component {
    public:
        void LateUpdate() override {
            // Runs after this frame's condition check, so the change comes too late for frame 2.
            if (world().Time().frameCount == releaseFrame) *value = true;
        }
        bool* value = nullptr;
        int releaseFrame = 0;
    };
    World world;
    GameObject* go = world.CreateObject("Host");
    Host* host = go->AddComponent<Host>();
    Releaser* releaser = go->AddComponent<Releaser>();
    bool value = false;
    int polls = 0, resumedAt = -1;
    // Must be set before the release frame is reached, because the pointer starts out null and
    // LateUpdate writes through it.
    releaser->value = &value;
    releaser->releaseFrame = 2;
    host->StartRoutine("Wait", AwaitUntil(&value, &polls, &resumedAt, &world));
    // Frame 2 checks while the value is still false, LateUpdate then sets it, and the check in
    // frame 3 ends the wait.
    EXPECT_EQ(StepUntilSet(world, resumedAt, 10), 3);
}
