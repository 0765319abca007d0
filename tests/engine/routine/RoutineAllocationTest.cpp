// Resuming routines allocates nothing once they are running.
#include <gtest/gtest.h>

#include "tests/engine/routine/RoutineTestSupport.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using namespace qv::routine_test;

namespace {
// Starts a thousand endless routines for each kind of wait, lets them settle, then counts heap
// allocations and resumes over a hundred frames. The routines share one resume counter through a
// pointer, which proves that they really ran while nothing was allocated.
constexpr int ROUTINES = 1000;
constexpr int FRAMES = 100;

enum class Loop { NextFrame, Seconds, EndOfFrame, Condition };

Routine Looping(Loop loop, long* resumes) {
    for (;;) {
        switch (loop) {
            case Loop::NextFrame:
                co_await NextFrame();
                break;
            case Loop::Seconds:
                co_await WaitForSeconds(0.0f);
                break;
            case Loop::EndOfFrame:
                co_await WaitForEndOfFrame();
                break;
            case Loop::Condition:
                // True from the first check, since the counter starts at 0 and only grows.
                co_await WaitUntil([resumes] { return *resumes >= 0; });
                co_await NextFrame();  // a met condition does not wait: make each turn a frame
                break;
        }
        ++*resumes;
    }
}
}  // namespace

TEST(RoutineAllocation, RunningRoutinesResumeFrameAfterFrameWithoutAllocating) {
    struct Case {
        const char* label;
        Loop loop;
    };
    const Case cases[] = {
        {"NextFrame", Loop::NextFrame},
        {"WaitForSeconds(0)", Loop::Seconds},
        {"WaitForEndOfFrame", Loop::EndOfFrame},
        {"WaitUntil", Loop::Condition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        std::vector<Host*> hosts;
        for (int i = 0; i < 10; ++i) hosts.push_back(world.CreateObject("Host")->AddComponent<Host>());
        long resumes = 0;
        for (int i = 0; i < ROUTINES; ++i) {
            // Each of the ten hosts gets 100 routines under the same name; they must run side by
            // side for the total below to hold.
            hosts[i % hosts.size()]->StartRoutine("Loop", Looping(c.loop, &resumes));
        }
        StepFrames(world, 3);  // the world's own lists settle
        resumes = 0;

        // Counting begins after the warm-up, so allocations made by starting are left out.
        test::AllocationCounter counter;
        StepFrames(world, FRAMES);
        EXPECT_EQ(counter.Count(), 0u);
        // One resume per routine and frame: 1000 * 100 = 100000.
        EXPECT_EQ(resumes, static_cast<long>(ROUTINES) * FRAMES);
    }
}
