// A routine awaiting another routine.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/routine/RoutineTestSupport.h"

using namespace qv;
using namespace qv::routine_test;

namespace {
// Checks how a routine that awaits another one behaves as a single unit. The host starts only the
// outermost body; each co_await on a Routine runs the inner body at once and hands control back in
// the frame where it ends. The bodies hold Alive guards on a shared counter, so the tests can see
// how many levels exist, while the Journal records the order of events. Stopping the outer routine
// or throwing in an inner one must bring the counter back to 0.
Routine Inner(Journal* journal, int* alive, int frames) {
    Alive guard(*alive);
    journal->Note("inner: begins");
    // With frames at 0 the loop never suspends, so the body begins and ends in the caller's
    // current frame.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    journal->Note("inner: ends");
}

Routine Outer(Journal* journal, int* alive) {
    Alive guard(*alive);
    journal->Note("outer: begins");
    co_await Inner(journal, alive, 2);
    journal->Note("outer: after first inner");
    Routine kept = Inner(journal, alive, 0);  // awaited as a named local
    co_await kept;
    journal->Note("outer: after second inner");
    co_await NextFrame();
    journal->Note("outer: ends");
}

// Each level awaits the next one down, so depth 3 creates four bodies, for depths 3, 2, 1 and 0.
Routine Deep(Journal* journal, int* alive, int depth) {
    Alive guard(*alive);
    if (depth == 0) {
        // The innermost level never ends by itself, which keeps the whole chain suspended until
        // something stops it.
        for (;;) co_await NextFrame();
    }
    co_await Deep(journal, alive, depth - 1);
}

Routine Thrower(Journal* journal, int* alive) {
    Alive guard(*alive);
    // Puts the throw inside a world step rather than inside StartRoutine.
    co_await NextFrame();
    journal->Note("thrower: throws");
    throw std::runtime_error("boom");
}

Routine OuterOfThrower(Journal* journal, int* alive) {
    Alive guard(*alive);
    co_await Thrower(journal, alive);
    journal->Note("outer: carried on");  // must not happen
}
}  // namespace

TEST(RoutineNesting, TheOuterRoutineCarriesOnWhenTheInnerEnds) {
    World world;
    Journal journal(world);
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    int alive = 0;
    host->StartRoutine("Outer", Outer(&journal, &alive));
    EXPECT_EQ(alive, 2);  // the inner one runs at once
    // The inner waits end in frame 2 and the outer's last wait in frame 3; the fourth step shows
    // that nothing follows.
    StepFrames(world, 4);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "0:outer: begins",
                                 "0:inner: begins",
                                 "2:inner: ends",
                                 "2:outer: after first inner",  // same frame
                                 "2:inner: begins",
                                 "2:inner: ends",
                                 "2:outer: after second inner",
                                 "3:outer: ends",
                             }));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(host->IsRoutineRunning("Outer"));
}

TEST(RoutineNesting, StoppingTheOuterRoutineDestroysEveryLevel) {
    struct Case {
        const char* label;
        void (*stop)(World&, Host*);
    };
    const Case cases[] = {
        {"by name", [](World&, Host* h) { h->StopRoutine("Deep"); }},
        {"with its object", [](World& w, Host* h) { w.Destroy(&h->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        Journal journal(world);
        Host* host = world.CreateObject("Host")->AddComponent<Host>();
        int alive = 0;
        host->StartRoutine("Deep", Deep(&journal, &alive, 3));
        StepFrames(world, 2);
        EXPECT_EQ(alive, 4);
        c.stop(world, host);
        // No step lies between the stop and this check, so all four frames must be gone when the
        // call returns.
        EXPECT_EQ(alive, 0);
    }
}

TEST(RoutineNesting, AnExceptionInAnInnerRoutineStopsTheWholeRoutineAndIsLogged) {
    World world;
    Journal journal(world);
    Host* host = world.CreateObject("Host")->AddComponent<Host>();
    LogCapture log;
    int alive = 0, frames = 0, tickAlive = 0;
    host->StartRoutine("Fragile", OuterOfThrower(&journal, &alive));
    // Started after the failing routine, so it also shows that the throw does not cut short the
    // rest of the pass.
    host->StartRoutine("Tick", Tick(&frames, &tickAlive));
    StepFrames(world, 3);
    // The exception leaves through the outer co_await, so the outer's own note is absent.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:thrower: throws"}));
    EXPECT_TRUE(log.Contains("[Routine] 'Fragile' stopped: boom"));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(host->IsRoutineRunning("Fragile"));
    // One count at the start plus three steps.
    EXPECT_EQ(frames, 4);  // the others go on
}
