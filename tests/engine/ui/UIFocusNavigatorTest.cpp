// Menus worked by keys and pads: focus steps between the buttons a finger
// could press, Submit presses the focused or the default one, and the focus
// is framed on screen.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/GameControls.h"
#include "engine/ui/UIFocusNavigator.h"

using namespace qv;
using namespace qv::test;

namespace {

class UIFocusNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        navigator = scene.rootObject->AddComponent<UIFocusNavigator>();
        // A row of two buttons with a big one below them.
        left = Button("Left", {-300, 0}, {200, 100});
        right = Button("Right", {300, 0}, {200, 100});
        play = Button("Play", {0, -500}, {500, 180});
    }
    EventProbe* Button(const std::string& name, Vector2 at, Vector2 size) {
        UIWidget* w = scene.Add(name, nullptr, at, size, 1);
        w->gameObject().AddComponent<UIButton>();
        return w->gameObject().AddComponent<EventProbe>();
    }
    GameControls& Controls() { return scene.world.System<GameControls>(); }
    // Holds a direction for one frame, then lets go for one.
    void Tap(Vector2 direction) {
        Controls().SetHeld(ControlSource::Keys, direction);
        scene.Step();
        Controls().SetHeld(ControlSource::Keys, {});
        scene.Step();
    }
    void Submit() {
        Controls().QueuePress(ControlButton::Submit);
        scene.Step(3);  // seen, finger down, finger up
    }
    GameObject* Focused() const { return navigator->Focused(); }

    UITestScene scene;
    UIFocusNavigator* navigator = nullptr;
    EventProbe *left = nullptr, *right = nullptr, *play = nullptr;
};

TEST_F(UIFocusNavigatorTest, SubmitWithNothingFocusedPressesTheDefaultButton) {
    Submit();
    EXPECT_EQ(play->clicks, 1);  // the largest, with no button marked
    EXPECT_EQ(left->clicks + right->clicks, 0);
    right->gameObject().AddComponent<UIDefaultFocus>();
    Submit();
    EXPECT_EQ(right->clicks, 1);
    EXPECT_EQ(play->clicks, 1);
}

TEST_F(UIFocusNavigatorTest, DirectionsStepToTheNearestButtonThatWayAndSubmitClicksIt) {
    Tap({0, 1});  // first step: the default button takes focus
    EXPECT_EQ(Focused(), &play->gameObject());
    Tap({0, 1});  // up from the big button: the nearer of the row, straight ahead beats off to the side
    ASSERT_NE(Focused(), nullptr);
    EXPECT_NE(Focused(), &play->gameObject());
    const GameObject* upFromPlay = Focused();
    Tap({1, 0});
    EXPECT_EQ(Focused(), &right->gameObject());
    Tap({1, 0});  // nothing further right: focus stays
    EXPECT_EQ(Focused(), &right->gameObject());
    Tap({-1, 0});
    EXPECT_EQ(Focused(), &left->gameObject());
    EXPECT_TRUE(upFromPlay == &left->gameObject() || upFromPlay == &right->gameObject());
    Submit();
    EXPECT_EQ(left->presses, 1);
    EXPECT_EQ(left->clicks, 1);
    EXPECT_EQ(play->clicks + right->clicks, 0);
}

TEST_F(UIFocusNavigatorTest, AHeldDirectionRepeatsAfterADelay) {
    Button("FarRight", {500, 0}, {100, 100});
    Tap({-1, 0});  // focus the default
    Tap({0, 1});
    Tap({-1, 0});
    ASSERT_EQ(Focused(), &left->gameObject());
    Controls().SetHeld(ControlSource::Keys, {1, 0});
    scene.Step();
    EXPECT_EQ(Focused(), &right->gameObject());
    // Held on: no second step before the repeat delay.
    const int delayFrames = static_cast<int>(GameControls::REPEAT_DELAY * 60) - 2;
    scene.Step(delayFrames);
    EXPECT_EQ(Focused(), &right->gameObject());
    scene.Step(3);
    EXPECT_EQ(Focused()->Name(), "FarRight");
}

TEST_F(UIFocusNavigatorTest, ACoveredOrDisabledButtonCannotTakeFocusAndTheFrameFollowsTheFocus) {
    // A dialog over the row covers the left button.
    GameObject* dialog = scene.world.CreateObject("Dialog", &scene.rootObject->transform());
    dialog->AddComponent<UIPanel>()->SetDepth(10);
    scene.Add("Cover", &dialog->transform(), {-300, 0}, {260, 160}, 0);
    right->gameObject().GetComponent<UIButton>()->SetIsEnabled(false);
    scene.Step();
    const std::vector<GameObject*> focusable = navigator->Focusable();
    EXPECT_EQ(std::count(focusable.begin(), focusable.end(), &left->gameObject()), 0);
    EXPECT_EQ(std::count(focusable.begin(), focusable.end(), &right->gameObject()), 0);
    EXPECT_EQ(std::count(focusable.begin(), focusable.end(), &play->gameObject()), 1);

    GameObject* frame = scene.rootObject->transform().Find("FocusFrame") != nullptr
                            ? &scene.rootObject->transform().Find("FocusFrame")->gameObject()
                            : nullptr;
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->ActiveSelf());  // nothing focused: no frame
    Tap({0, 1});
    ASSERT_EQ(Focused(), &play->gameObject());
    EXPECT_TRUE(frame->ActiveSelf());
    // The bars sit just outside the focused button (500 x 180 at 0, -500).
    const auto bars = frame->GetComponentsInChildren<UITexture>();
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_NEAR(bars[0]->transform().LocalPosition().y, -500 - 90 - navigator->frameThickness / 2, 1e-3);
    EXPECT_NEAR(bars[2]->transform().LocalPosition().x, -250 - navigator->frameThickness / 2, 1e-3);
    play->gameObject().SetActive(false);
    scene.Step();
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(frame->ActiveSelf());
}

}  // namespace
