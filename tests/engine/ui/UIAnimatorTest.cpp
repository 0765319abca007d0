// The UI animation state machine: states by name, clips over unscaled time.
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

// A top bar that slides from y 200 down to y 0 in 0.5 s and back up.
class UIAnimatorTest : public ::testing::Test {
protected:
    // The animator sits on the shell, and its clips name the bar, a child of it, as their target.
    // The states are added in an order that matters: the first becomes the one the animator starts
    // in.
    UIAnimatorTest() {
        shell = scene.world.CreateObject("MainUI", &scene.rootObject->transform());
        bar = scene.Add("TopBar", &shell->transform(), {0, 200}, {1080, 100}, 0, false);
        animator = shell->AddComponent<UIAnimator>();
        animator->AddState({"MainUIStart", Clip(200, 200, 0.1f), 1, ""});
        animator->AddState({"MainUIShowTopBar", Clip(200, 0, 0.5f), 1, ""});
        // The last entry names the state that follows when the clip ends. "Hidden" is added only
        // further down, so the name has to be looked up later and not while adding.
        animator->AddState({"MainUIHideTopBar", Clip(0, 200, 0.5f), 1, "Hidden"});
        UIAnimClip fade;
        // The alpha track uses just the first number of each key: 1 at the start, 0 after 0.2 s.
        fade.tracks.push_back({"TopBar", UIAnimProperty::Alpha, {{0, {1, 0, 0}}, {0.2f, {0, 0, 0}}}});
        animator->AddState({"Hidden", fade, 1, ""});
    }
    // Two keys, one at time 0 and one at the end. The ease on the second key shapes the way
    // towards it.
    static UIAnimClip Clip(float fromY, float toY, float seconds) {
        UIAnimClip clip;
        clip.tracks.push_back({"TopBar",
                               UIAnimProperty::LocalPosition,
                               {{0, {0, fromY, 0}}, {seconds, {0, toY, 0}, Ease::OutCubic}}});
        return clip;
    }
    float BarY() const { return bar->transform().LocalPosition().y; }

    UITestScene scene;
    GameObject* shell = nullptr;
    UIWidget* bar = nullptr;
    UIAnimator* animator = nullptr;
};

TEST_F(UIAnimatorTest, StartsInItsDefaultStateAndReportsItsHash) {
    // No step or Play has run yet, so the starting state must be reported from the moment states
    // exist.
    EXPECT_EQ(animator->CurrentStateName(), "MainUIStart");
    EXPECT_EQ(animator->CurrentStateHash(), UIAnimator::StringToHash("MainUIStart"));
    EXPECT_NE(UIAnimator::StringToHash("MainUIStart"), UIAnimator::StringToHash("MainUIShowTopBar"));
    // FNV-1a: stable across runs and builds.
    EXPECT_EQ(UIAnimator::StringToHash(""), static_cast<std::int32_t>(2166136261u));
    EXPECT_EQ(UIAnimator::StringToHash("a"), static_cast<std::int32_t>(0xE40C292Cu));
}

TEST_F(UIAnimatorTest, PlaysAClipOverUnscaledTimeAndCompletes) {
    scene.world.Time().timeScale = 0;  // the menu still animates in a paused game
    ASSERT_TRUE(animator->Play("MainUIShowTopBar"));
    // Read before any step: Play itself puts the bar on the clip's first key.
    EXPECT_FLOAT_EQ(BarY(), 200);
    scene.Step(15);  // 0.25 s: half the clip, ease-out is past half the way
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-3);
    // Ease-out cubic gives 0.875 at half time, so the bar should be near 200 * 0.125 = 25.
    EXPECT_NEAR(BarY(), 200 * (1 - Easing::Evaluate(Ease::OutCubic, 0.5f)), 0.5f);
    EXPECT_FALSE(animator->IsComplete());
    scene.Step(15);
    EXPECT_TRUE(animator->IsComplete());
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1);
    EXPECT_FLOAT_EQ(BarY(), 0);
    EXPECT_EQ(animator->CurrentStateHash(), UIAnimator::StringToHash("MainUIShowTopBar"));
}

TEST_F(UIAnimatorTest, AFinishedStateMovesOnToItsNextState) {
    animator->Play("MainUIHideTopBar");
    // The clip takes 30 frames; one more allows the next state to have taken over.
    scene.Step(31);
    EXPECT_EQ(animator->CurrentStateName(), "Hidden");
    // The Hidden clip has only an alpha track, so the bar stays where the last clip left it.
    EXPECT_FLOAT_EQ(BarY(), 200);
    // 0.25 s, longer than the 0.2 s fade.
    scene.Step(15);
    EXPECT_FLOAT_EQ(bar->Alpha(), 0);
    EXPECT_TRUE(animator->IsComplete());
}

TEST_F(UIAnimatorTest, PlayingAgainRestartsAndUnknownStatesAreRefused) {
    animator->Play("MainUIShowTopBar");
    scene.Step(10);
    animator->Play("MainUIShowTopBar");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    // 10 frames had moved the bar, so 200 shows that playing the same state again goes back to its
    // first key.
    EXPECT_FLOAT_EQ(BarY(), 200);
    LogCapture log;
    EXPECT_FALSE(animator->Play("NoSuchState"));
    EXPECT_TRUE(log.Contains("NoSuchState"));
    // A refused Play must not disturb the state already playing.
    EXPECT_EQ(animator->CurrentStateName(), "MainUIShowTopBar");
}

}  // namespace
