// How queued touches become the frame's touches when one finger changes
// more than once within a frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"

using namespace qv;

namespace {

// Queues raw touch events ahead of a frame and checks which touches each BeginFrame then presents.
// A finger shows one phase per frame, so a release queued in the same frame as its press is held
// back for the next one. The parameterised test replays a QuickCase for finger 0 and expects the
// finger to be gone afterwards; the last test adds a second finger with phases of its own.
enum class Raw { Down, Move, Up };
struct RawTouch {
    Raw kind;
    Vector2 at;
};
struct Seen {
    TouchPhase phase;
    Vector2 at;
};
struct QuickCase {
    const char* name;
    std::vector<RawTouch> oneFrame;  // all queued before one frame
    // The number of entries also sets how many frames are run before the finger must be gone.
    std::vector<Seen> frames;        // finger 0 in each following frame
};

class QuickTouchTest : public ::testing::TestWithParam<QuickCase> {};

TEST_P(QuickTouchTest, EachChangeOfAFingerGetsAFrameOfItsOwn) {
    const QuickCase c = GetParam();
    InputState input;
    for (const RawTouch& r : c.oneFrame) {
        if (r.kind == Raw::Down) input.QueueTouchDown(0, r.at);
        if (r.kind == Raw::Move) input.QueueTouchMove(0, r.at);
        if (r.kind == Raw::Up) input.QueueTouchUp(0, r.at);
    }
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        input.BeginFrame();
        // Stops the test here if there is no touch, since the next lines read the first one.
        ASSERT_EQ(input.TouchCount(), 1u) << c.name << ", frame " << f;
        EXPECT_EQ(input.GetTouch(0).phase, c.frames[f].phase) << c.name << ", frame " << f;
        EXPECT_EQ(input.GetTouch(0).position, c.frames[f].at) << c.name << ", frame " << f;
    }
    // An ended touch is shown for one frame only, so one more frame must find none.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0u) << c.name << ": the finger is still down";
}

// A move merges into a press still waiting to be shown: in the second case the press at (5, 5) and
// the move to (9, 5) give one Began at (9, 5), and the release at (12, 5) follows a frame later.
// In the third case nothing merges, so four events take four frames.
INSTANTIATE_TEST_SUITE_P(
    OneFrame, QuickTouchTest,
    ::testing::Values(
        QuickCase{"press and release (a quick click)",
                  {{Raw::Down, {5, 5}}, {Raw::Up, {5, 5}}},
                  {{TouchPhase::Began, {5, 5}}, {TouchPhase::Ended, {5, 5}}}},
        QuickCase{"press, slide, release",
                  {{Raw::Down, {5, 5}}, {Raw::Move, {9, 5}}, {Raw::Up, {12, 5}}},
                  {{TouchPhase::Began, {9, 5}}, {TouchPhase::Ended, {12, 5}}}},
        QuickCase{"press, release, slide after it, press again",
                  {{Raw::Down, {5, 5}}, {Raw::Up, {6, 5}}, {Raw::Down, {40, 40}}, {Raw::Up, {40, 40}}},
                  {{TouchPhase::Began, {5, 5}},
                   {TouchPhase::Ended, {6, 5}},
                   {TouchPhase::Began, {40, 40}},
                   {TouchPhase::Ended, {40, 40}}}}));

TEST(Input, AQuickClickOfOneFingerLeavesTheOtherFingersAlone) {
    InputState input;
    // Finger 1 gets its Began in an earlier frame, so that its next move can read as Moved.
    input.QueueTouchDown(1, {100, 100});
    input.BeginFrame();
    input.QueueTouchMove(1, {110, 100});
    input.QueueTouchDown(0, {5, 5});
    input.QueueTouchUp(0, {5, 5});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2u);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
    // Nothing new was queued for this frame: finger 1 rests, while the held-back release of finger
    // 0 comes through.
    input.BeginFrame();
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
}

}  // namespace
