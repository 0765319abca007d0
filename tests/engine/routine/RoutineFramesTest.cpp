// Routine frames are recycled: starting a routine again after one of its
// size ended takes the parked frame instead of the heap.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineFrames.h"
#include "engine/routine/Waits.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Ticker : public qv::Behaviour {
public:
    qv::Routine Tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++ticks;
            co_await qv::NextFrame();
        }
    }
    int ticks = 0;
};

TEST(RoutineFrames, ARoutineStartedAgainAllocatesNothingOnceOneOfItsSizeHasEnded) {
    qv::World world;
    auto* ticker = world.CreateObject("Ticker")->AddComponent<Ticker>();
    world.Step(1.0f / 60);
    // Warm up: the scheduler's records and the first frame.
    ticker->StartRoutine("Tick", ticker->Tick(2));
    for (int i = 0; i < 4; ++i) world.Step(1.0f / 60);
    ASSERT_FALSE(ticker->IsRoutineRunning("Tick"));
    EXPECT_GE(qv::RoutineFrames::Parked(), 1u);

    qv::test::AllocationCounter counter;
    for (int round = 0; round < 10; ++round) {
        ticker->StartRoutine("Tick", ticker->Tick(2));
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(ticker->ticks, 22);
}

TEST(RoutineFrames, FramesOfEachSizeAreKeptApartAndHugeOnesUseTheHeap) {
    void* small = qv::RoutineFrames::Take(100);
    void* large = qv::RoutineFrames::Take(1000);
    void* huge = qv::RoutineFrames::Take(100000);
    const std::size_t before = qv::RoutineFrames::Parked();
    qv::RoutineFrames::Give(small, 100);
    qv::RoutineFrames::Give(large, 1000);
    qv::RoutineFrames::Give(huge, 100000);
    EXPECT_EQ(qv::RoutineFrames::Parked(), before + 2);
    // The same class (65..128 bytes, 961..1024 bytes) gives the same block back.
    EXPECT_EQ(qv::RoutineFrames::Take(128), small);
    void* other = qv::RoutineFrames::Take(1024);
    EXPECT_EQ(other, large);
    qv::RoutineFrames::Give(small, 128);
    qv::RoutineFrames::Give(other, 1024);
}

}  // namespace
