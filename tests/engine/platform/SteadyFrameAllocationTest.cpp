// A steady-state frame with many components, routines and tweens touches no heap.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {
class Ticker : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// The routine never ends, so each frame resumes the same coroutine. A routine started anew each
// frame would have to create its coroutine frame again.
class Looper : public Behaviour {
public:
    int resumes = 0;
    void Start() override { StartRoutine("Loop", Loop()); }
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};
}  // namespace

// The world is filled and warmed up first, then 60 frames run under the allocation counter.
// Baselines taken before the count show afterwards that the frames were not idle.
TEST(SteadyFrame, TenThousandComponentsThousandRoutinesTwoHundredTweensAllocateNothing) {
    test::TempFolder data;
    World world;
    HeadlessRuntime runtime(world, {.dataFolder = data.Path()});
    // The 200 matches the number of movers below, one tween for each.
    Tweens::Secondary().Init(200);

    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10000; ++i) tickers.push_back(world.CreateObject("T")->AddComponent<Ticker>());
    std::vector<Looper*> loopers;
    for (int i = 0; i < 1000; ++i) loopers.push_back(world.CreateObject("R")->AddComponent<Looper>());
    std::vector<Transform*> movers;
    for (int i = 0; i < 200; ++i) {
        Transform& t = world.CreateObject("M")->transform();
        // Long enough to outlast the measured frames.
        Tweens::Secondary().LocalMove(t, {static_cast<float>(i), 100, 0}, 1000.0f);
        movers.push_back(&t);
    }
    runtime.RunFrames(5);  // starts run, routines reach their loop, tweens take their start values
    ASSERT_EQ(Tweens::Secondary().RunningCount(), 200u);

    const int before = tickers.front()->ticks;
    const int resumesBefore = loopers.front()->resumes;
    const float yBefore = movers.back()->LocalPosition().y;
    std::size_t allocations;
    {
        // The counter lives only in this block, and its count is copied out before the block ends,
        // so the checks below cannot add allocations of their own to the result.
        test::AllocationCounter counter;
        runtime.RunFrames(60);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The frames really did the work.
    EXPECT_EQ(tickers.front()->ticks - before, 60);
    EXPECT_EQ(loopers.front()->resumes - resumesBefore, 60);
    // Sixty frames are one second of a 1000-second move, so y changes very little. The check asks
    // only that it grew.
    EXPECT_GT(movers.back()->LocalPosition().y, yBefore);
    Paths::ResetOverrides();
}
