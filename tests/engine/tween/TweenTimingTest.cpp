// When tweens start and end, frame by frame, and which clock they follow.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace qv;

namespace {
// Start and end frames below follow from this step: a delay or duration in seconds times 60 gives
// its frames, such as 0.25 s for 15 frames. A tween made between steps counts from the next step,
// while one made inside Update waits for the following frame.
constexpr float FRAME = 1.0f / 60.0f;

// Makes a tween from inside Update on a chosen frame.
class MovesOnFrame : public Component {
public:
    MovesOnFrame(int frame_, Vector3 to_) : frame(frame_), to(to_) {}
    void Update() override {
        // The equality lets this happen on one frame only, so a single tween is made however long
        // the world runs.
        if (Time::FrameCount() == frame) Tween::Move(transform(), to, 0.5f).SetDelay(0.25f);
    }
    int frame;
    Vector3 to;
};
}  // namespace

TEST(TweenTiming, MoveWithDelayHoldsThenArrivesExactlyOnItsFrame) {
    struct Case {
        float delay, duration;
        int lastWaitingFrame, endFrame;
    };
    // At 60 fps the delay's frames leave the object where it was (the frame the
    // delay ends on starts the move), and the end frame puts it on the target.
    const std::vector<Case> cases = {
        {0, 1, 0, 60}, {0.25f, 0.5f, 14, 45}, {0.5f, 0, 29, 30}, {1, 0.25f, 59, 75}};
    // With a delay of 0.25 s and a duration of 0.5 s, frame 14 is the last one waiting, frame 15
    // starts the move and frame 45, 30 later, ends it. With a duration of 0, frame 30 both starts
    // and ends it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " duration " << c.duration);
        World world;
        GameObject* ship = world.CreateObject("Ship");
        ship->transform().SetPosition({1, 1, 0});
        const Vector3 target{4, 7, 0};
        int completedOn = -1, completions = 0;
        Tween::Move(ship->transform(), target, c.duration).SetDelay(c.delay).OnComplete([&] {
            // Recorded inside the callback, so the frame is the one the completion ran in and not
            // one noticed afterwards.
            completedOn = world.Time().frameCount;
            ++completions;
        });
        // Five frames beyond the end show that the ship stays on its target and that the
        // completion doesn't repeat.
        for (int frame = 1; frame <= c.endFrame + 5; ++frame) {
            world.Step(FRAME);
            const Vector3 p = ship->transform().Position();
            if (frame <= c.lastWaitingFrame) {
                ASSERT_EQ(p, (Vector3{1, 1, 0})) << "frame " << frame;
            } else if (frame < c.endFrame) {
                ASSERT_NE(p, target) << "frame " << frame;
            } else {
                ASSERT_EQ(p, target) << "frame " << frame;
            }
        }
        EXPECT_EQ(completedOn, c.endFrame);
        EXPECT_EQ(completions, 1);
    }
}

TEST(TweenTiming, LinearMoveIsHalfWayAtHalfItsDuration) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    Tween::Move(ship->transform(), {6, -3, 0}, 1.0f).SetDelay(0.5f);
    for (int i = 0; i < 60; ++i) world.Step(FRAME);  // 0.5 s of delay, then 0.5 s of the move
    EXPECT_NEAR(ship->transform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ship->transform().Position().y, -1.5f, 1e-4f);
}

TEST(TweenTiming, ATweenMadeDuringAFrameStartsCountingOnTheNext) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    ship->AddComponent<MovesOnFrame>(10, Vector3{2, 0, 0});
    // Made in frame 10, the tween counts from frame 11. Its delay of 15 frames and move of 30 end
    // on frame 55, so the target must not be reached up to frame 54.
    for (int frame = 1; frame < 55; ++frame) {
        world.Step(FRAME);
        ASSERT_NE(ship->transform().Position(), (Vector3{2, 0, 0})) << "frame " << frame;
    }
    world.Step(FRAME);  // frame 55: 45 frames after the one it was made in
    EXPECT_EQ(ship->transform().Position(), (Vector3{2, 0, 0}));
}

TEST(TweenTiming, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    GameObject* menu = world.CreateObject("Menu");
    bool shipDone = false, menuDone = false;
    Tween::Move(ship->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { shipDone = true; });
    Tween::LocalMove(menu->transform(), {0, 1, 0}, 0.5f).SetUnscaledTime().OnComplete([&] {
        menuDone = true;
    });
    // Set after both tweens are made: the scale has to be read as time passes and not fixed when a
    // tween starts.
    world.Time().timeScale = 0;
    // 30 frames are 0.5 s of unscaled time, just enough for the menu, while game time stands still
    // for the ship.
    for (int i = 0; i < 30; ++i) world.Step(FRAME);
    EXPECT_TRUE(menuDone);
    EXPECT_EQ(menu->transform().LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(shipDone);
    EXPECT_EQ(ship->transform().Position(), Vector3::Zero());

    world.Time().timeScale = 1;
    // The ship now needs its full 0.5 s, since none of the frozen frames counted towards it.
    for (int i = 0; i < 30; ++i) world.Step(FRAME);
    EXPECT_TRUE(shipDone);
    EXPECT_EQ(ship->transform().Position(), (Vector3{1, 0, 0}));
}

TEST(TweenTiming, AHalvedTimeScaleTakesTwiceTheFrames) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    int completedOn = -1;
    Tween::Move(ship->transform(), {1, 0, 0}, 0.5f).OnComplete([&] {
        completedOn = world.Time().frameCount;
    });
    world.Time().timeScale = 0.5f;
    // Ten frames more than needed, so a late completion would be recorded with its wrong frame
    // number instead of being missed.
    for (int i = 0; i < 70; ++i) world.Step(FRAME);
    // Each frame adds only 1/120 s of game time, so 0.5 s takes 60 frames instead of 30.
    EXPECT_EQ(completedOn, 60);
}
