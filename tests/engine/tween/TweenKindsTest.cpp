// What each kind of tween does: world and local moves, values, shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace qv;

namespace {
// The tests here drive a fresh World in fixed steps and then read transforms or callback records,
// so results depend on frame counts and not on real time. At this step 30 frames make 0.5 s and 60
// make 1 s.
constexpr float FRAME = 1.0f / 60.0f;

// Checks each axis by itself, so a failure shows which one is off. The tolerance is for values
// that have passed through a parent's turn and scale, where rounding creeps in.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TweenKinds, WorldMoveEndsAtItsWorldPointAndLocalMoveAtItsLocalPointUnderAMovingParent) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotationZ(90);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* worldMover = world.CreateObject("World", &parent->transform());
    GameObject* localMover = world.CreateObject("Local", &parent->transform());
    Tween::Move(worldMover->transform(), {10, 5, 0}, 1.0f);
    Tween::LocalMove(localMover->transform(), {0, 3, 0}, 1.0f);

    for (int i = 0; i < 30; ++i) world.Step(FRAME);
    // A mover that had turned its world target into a local one at the start, (2.5, 0), would end
    // at (-20, 9) under the moved parent instead of at (10, 5).
    parent->transform().SetLocalPosition({-20, 4, 0});  // the parent moves half-way through
    for (int i = 0; i < 30; ++i) world.Step(FRAME);

    ExpectNear(worldMover->transform().Position(), {10, 5, 0});
    // From the moved parent the world point is (30, 1): turned back 90 degrees and halved.
    ExpectNear(worldMover->transform().LocalPosition(), {0.5f, -15, 0});
    // Compared exactly: a local target doesn't depend on the parent, so no rounding through it is
    // accepted.
    EXPECT_EQ(localMover->transform().LocalPosition(), (Vector3{0, 3, 0}));
    // (0, 3) scaled by 2 and turned 90 degrees is (-6, 0) from the parent.
    ExpectNear(localMover->transform().Position(), {-26, 4, 0});
}

TEST(TweenKinds, ValueTweenReportsEveryStepThenCompletes) {
    struct Case {
        Ease ease;
        std::vector<float> values;
    };
    // 0 to 4 over 1 s in 0.25 s frames after a 0.5 s delay: the start frame reports the start value.
    const std::vector<Case> cases = {
        {Ease::Linear, {0, 1, 2, 3, 4}},
        {Ease::InQuad, {0, 0.25f, 1, 2.25f, 4}},
        {Ease::OutQuad, {0, 1.75f, 3, 3.75f, 4}},
    };
    for (const Case& c : cases) {
        World world;
        // Values and the completion go into one list, so their order is checked too, and a
        // completion before the last value would fail.
        std::vector<std::string> journal;
        Tween::Value(nullptr, 0, 4, 1.0f, [&](float v) { journal.push_back(std::to_string(v)); })
            .SetDelay(0.5f)
            .SetEase(c.ease)
            .OnComplete([&] { journal.push_back("complete"); });
        world.Step(0.25f);
        EXPECT_TRUE(journal.empty());
        // The first of these frames ends the delay and reports 0, the next four report the eased
        // values up to 4, and the last three must add nothing.
        for (int i = 0; i < 8; ++i) world.Step(0.25f);
        std::vector<std::string> expected;
        for (float v : c.values) expected.push_back(std::to_string(v));
        expected.push_back("complete");
        EXPECT_EQ(journal, expected);
    }
}

TEST(TweenKinds, ShakeSwingsWithinItsStrengthAndReturnsExactlyToRest) {
    World world;
    GameObject* rig = world.CreateObject("Rig");
    // The rig stands away from the origin, so a shake that mixed up world and local positions
    // would break the limits below.
    rig->transform().SetPosition({3, 3, 0});
    GameObject* camera = world.CreateObject("Camera", &rig->transform());
    const Vector3 rest{0.25f, -1.5f, -10};
    camera->transform().SetLocalPosition(rest);
    const Vector3 strength{0.4f, 0.3f, 0};
    bool done = false;
    Tween::Shake(camera->transform(), 0.6f, strength, 0.1f, 0.12f).OnComplete([&] { done = true; });

    float largest = 0;
    // Frames 1 to 35 all lie before the 0.6 s end; frame 36 is stepped separately below.
    for (int frame = 1; frame < 36; ++frame) {
        world.Step(FRAME);
        const Vector3 offset = camera->transform().LocalPosition() - rest;
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-6f);
        EXPECT_LE(std::fabs(offset.y), strength.y + 1e-6f);
        // A strength of 0 must leave its axis untouched, hence no tolerance.
        EXPECT_EQ(offset.z, 0.0f);
        largest = std::max(largest, std::fabs(offset.x));
    }
    EXPECT_GT(largest, strength.x / 2) << "the shake should be felt";
    EXPECT_FALSE(done);
    world.Step(FRAME);  // 0.6 s
    EXPECT_TRUE(done);
    // Exact, because a leftover offset would add up over repeated shakes.
    EXPECT_EQ(camera->transform().LocalPosition(), rest);
}

TEST(TweenKinds, ShakeSettlesAsItNearsTheEnd) {
    World world;
    GameObject* camera = world.CreateObject("Camera");
    Tween::Shake(camera->transform(), 1.0f, {1, 1, 1}, 0.1f, 0.1f);
    float firstQuarter = 0, lastQuarter = 0;
    for (int frame = 1; frame < 60; ++frame) {
        world.Step(FRAME);
        // The camera rests at the origin, so its distance from there is the shake's offset itself.
        const float d = camera->transform().LocalPosition().Magnitude();
        if (frame <= 15) firstQuarter = std::max(firstQuarter, d);
        if (frame >= 45) lastQuarter = std::max(lastQuarter, d);
    }
    EXPECT_LT(lastQuarter, firstQuarter / 4);
}
