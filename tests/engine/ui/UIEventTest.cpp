// Hit-testing and the press, release, click and drag events of the UI camera.
#include <gtest/gtest.h>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

// Places widgets at known spots, asks the UI camera what lies under a point or feeds it finger
// input, and checks which object was hit or what its probe heard. Positions are units from the
// screen centre; Raycast and Scroll take screen pixels, so points go through Pixel first. The
// Down, MoveTo, Up and Tap helpers play a finger's path, and an EventProbe on the widget records
// the events that result. The last tests look at how panels and parents decide clipping, alpha and
// visibility.
class UIEventTest : public ::testing::Test {
protected:
    UITestScene scene;
};

TEST_F(UIEventTest, TheHighestDepthUnderTheFingerIsHit) {
    // Created top first, so creation order cannot be what decides.
    UIWidget* top = scene.Add("Top", nullptr, {0, 0}, {100, 100}, 5);
    // Top spans x -50 to 50 and Bottom -10 to 90, so 0 and 20 lie on both, 80 on Bottom alone and
    // 300 on neither.
    UIWidget* bottom = scene.Add("Bottom", nullptr, {40, 0}, {100, 100}, 1);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 0})), &top->gameObject());
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({80, 0})),
              &bottom->gameObject());  // only the bottom one there
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({300, 0})), nullptr);

    bottom->SetDepth(9);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({20, 0})), &bottom->gameObject());
    // Equal depths: the later one in the hierarchy is on top.
    bottom->SetDepth(5);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({20, 0})), &bottom->gameObject());
    // Moving Bottom to the first place puts Top after it; with both at depth 5 the hierarchy alone
    // decides, and Top wins.
    bottom->transform().SetSiblingIndex(0);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({20, 0})), &top->gameObject());
}

TEST_F(UIEventTest, PanelDepthOrdersWholeGroupsAndOffObjectsAreNotHit) {
    GameObject* dialog = scene.world.CreateObject("Dialog", &scene.rootObject->transform());
    dialog->AddComponent<UIPanel>()->SetDepth(10);
    // The button has depth 0 against the screen's 50, yet wins because its panel's depth of 10 is
    // compared before widget depths.
    UIWidget* inDialog = scene.Add("Button", &dialog->transform(), {0, 0}, {100, 100}, 0);
    UIWidget* screen = scene.Add("Screen", nullptr, {0, 0}, {400, 400}, 50);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 0})), &inDialog->gameObject());

    inDialog->gameObject().GetComponent<UIBoxCollider>()->SetEnabled(false);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 0})), &screen->gameObject());
    // The collider is turned on again so that the next miss can come only from the inactive dialog
    // above it.
    inDialog->gameObject().GetComponent<UIBoxCollider>()->SetEnabled(true);
    dialog->SetActive(false);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 0})), &screen->gameObject());
}

TEST_F(UIEventTest, AColliderWithoutAWidgetTakesItsBoxAndTheDepthOfItsContent) {
    GameObject* row = scene.world.CreateObject("Row", &scene.rootObject->transform());
    auto* box = row->AddComponent<UIBoxCollider>();
    box->SetSize({300, 50});
    // The box spans x 0 to 300 and y -25 to 25, while the card covers just -20 to 20 each way
    // around the row's origin.
    box->SetCenter({150, 0});
    scene.Add("Card", &row->transform(), {0, 0}, {40, 40}, 7, false);
    UIWidget* under = scene.Add("Under", nullptr, {100, 0}, {100, 100}, 6);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({280, 0})), row);  // the box reaches past the card
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({100, 0})), row);  // depth 7 from the card beats 6
    // This point is on the card but left of the box, so content lends the collider its depth and
    // not its area.
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({-10, 0})), nullptr);
    // At y 40 the point is above the box, whose top is 25, but still on the lower widget, which
    // reaches 50.
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({100, 40})), &under->gameObject());
}

// One finger path in units, with the clicks each of the two widgets should hear; the name labels
// failures.
struct ClickCase {
    const char* name;
    Vector2 press, release;
    bool travelFar;  // go far away and come back before releasing
    int clicksOnA, clicksOnB;
};

class ClickTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickTest, OnlyPressAndReleaseOnTheSameWidgetClick) {
    const ClickCase c = GetParam();
    UITestScene scene;
    // A spans x -300 to -100 and B 100 to 300, both y -100 to 100, so the two never overlap.
    auto* a = scene.Add("A", nullptr, {-200, 0}, {200, 200})->gameObject().AddComponent<EventProbe>();
    auto* b = scene.Add("B", nullptr, {200, 0}, {200, 200})->gameObject().AddComponent<EventProbe>();
    scene.Down(c.press);
    if (c.travelFar) {
        // 300 units up is well past the widget's top edge at 100. The finger then returns to its
        // starting point, so a check of the release position alone would still count a click; the
        // distance travelled in between has to be remembered.
        scene.MoveTo(c.press + Vector2{0, 300});
        scene.MoveTo(c.press);
    }
    scene.Up(c.release);
    EXPECT_EQ(a->clicks, c.clicksOnA) << c.name;
    EXPECT_EQ(b->clicks, c.clicksOnB) << c.name;
    // The pressed widget hears its release wherever the finger ends.
    auto* pressed = c.press.x < 0 ? a : b;
    EXPECT_EQ(pressed->presses, 1) << c.name;
    EXPECT_EQ(pressed->releases, 1) << c.name;
}

// The first and last cases differ only in travelFar, so the trip away is what costs the click. The
// wobble ends 20 units across and 10 up, still on A, and clicks.
INSTANTIATE_TEST_SUITE_P(Fingers, ClickTest,
                         ::testing::Values(ClickCase{"tap on A", {-200, 0}, {-200, 0}, false, 1, 0},
                                           ClickCase{"small wobble on A", {-200, 0}, {-180, 10}, false, 1, 0},
                                           ClickCase{"press A, release B", {-200, 0}, {200, 0}, false, 0, 0},
                                           ClickCase{"press B, release A", {200, 0}, {-200, 0}, false, 0, 0},
                                           ClickCase{
                                               "dragged away and back", {-200, 0}, {-200, 0}, true, 0, 0}));

TEST_F(UIEventTest, DragsCarryScreenPixelDeltasOnceOverTheThreshold) {
    auto* probe = scene.Add("Pad", nullptr, {0, 0}, {600, 600})->gameObject().AddComponent<EventProbe>();
    scene.Down({0, 0});
    scene.MoveTo({3, 0});  // under the threshold: not a drag yet
    EXPECT_EQ(probe->dragStarts, 0);
    // The 3 units held back earlier are not lost: the first drag reports 13, not 10, and the next
    // one 18 - 13 = 5.
    scene.MoveTo({13, 0});
    scene.MoveTo({18, -2});
    scene.Step();  // holding still sends nothing
    scene.Up({18, -2});
    EXPECT_EQ(probe->dragStarts, 1);
    EXPECT_EQ(probe->dragEnds, 1);
    // The first drag brings everything since the press.
    EXPECT_EQ(probe->drags, (std::vector<Vector2>{{13, 0}, {5, -2}}));
    EXPECT_EQ(probe->fingers, (std::vector<int>{0, 0}));
    // Starting a drag does not rule out a click, because the distance allowed for a tap is larger
    // than the drag threshold.
    EXPECT_EQ(probe->clicks, 1);  // 18 pixels is still a tap
}

TEST_F(UIEventTest, DeltasArePixelsWhateverTheVirtualScale) {
    scene.root->SetManualWidth(540);  // two pixels per unit
    auto* probe = scene.Add("Pad", nullptr, {0, 0}, {300, 300})->gameObject().AddComponent<EventProbe>();
    // The touches are queued directly in pixels, with a step after each so that press and move
    // fall in different frames. The move of 40 pixels is 20 units at this scale, and the probe
    // must still report 40.
    scene.world.Input().QueueTouchDown(0, {540, 960});
    scene.Step();
    scene.world.Input().QueueTouchMove(0, {580, 960});
    scene.Step();
    EXPECT_EQ(probe->drags, (std::vector<Vector2>{{40, 0}}));
}

TEST_F(UIEventTest, OnlyTheFirstFingerDrags) {
    auto* left = scene.Add("Left", nullptr, {-250, 0}, {400, 400})->gameObject().AddComponent<EventProbe>();
    auto* right = scene.Add("Right", nullptr, {250, 0}, {400, 400})->gameObject().AddComponent<EventProbe>();
    scene.Down({-250, 0}, 0);
    scene.Down({250, 0}, 1);
    // The second finger moves before the first has moved at all, so it is the order of pressing,
    // not of moving, that decides who drags.
    scene.MoveTo({250, 50}, 1);
    scene.MoveTo({-250, 50}, 0);
    EXPECT_EQ(right->presses, 1);
    EXPECT_TRUE(right->drags.empty());
    EXPECT_EQ(left->drags, (std::vector<Vector2>{{0, 50}}));
    // Once the first finger is up, a new finger is the first again.
    scene.Up({-250, 50}, 0);
    scene.Up({250, 50}, 1);
    // Finger 1 comes down again with no other finger on the screen, so it may drag now: being
    // first matters, not having index 0.
    scene.Down({250, 0}, 1);
    scene.MoveTo({250, 30}, 1);
    EXPECT_EQ(right->drags, (std::vector<Vector2>{{0, 30}}));
}

TEST_F(UIEventTest, AWidgetMovedAwayUnderThePressStillHearsTheRelease) {
    UIWidget* w = scene.Add("Mover", nullptr, {0, 0}, {100, 100});
    auto* probe = w->gameObject().AddComponent<EventProbe>();
    scene.Down({0, 0});
    // The widget now spans x 450 to 550, so the finger, which has not moved, no longer has it
    // underneath.
    w->transform().SetLocalPosition({500, 0, 0});
    scene.Up({0, 0});
    EXPECT_EQ(probe->releases, 1);
    EXPECT_EQ(probe->clicks, 0);  // it is no longer under the finger
}

TEST_F(UIEventTest, ListenersHookObjectsWithoutScripts) {
    GameObject& button = scene.Add("Button", nullptr, {0, 0}, {100, 100})->gameObject();
    std::vector<std::string> heard;
    UIEventListener::Get(button)->onClick = [&](GameObject& go) { heard.push_back("click " + go.Name()); };
    // This second Get must return the same listener as the one above, or the two handlers would
    // end up on different components.
    UIEventListener::Get(button)->onPress = [&](GameObject&, bool p) { heard.push_back(p ? "down" : "up"); };
    EXPECT_EQ(UIEventListener::Get(button),
              button.GetComponent<UIEventListener>());  // one listener per object
    scene.Tap({0, 0});
    // The release is reported before the click it completes.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click Button"}));
}

TEST_F(UIEventTest, ScrollGoesToTheObjectUnderThePoint) {
    auto* probe = scene.Add("List", nullptr, {0, 0}, {100, 100})->gameObject().AddComponent<EventProbe>();
    scene.camera->Scroll(scene.Pixel({10, 10}), 2);
    scene.camera->Scroll(scene.Pixel({400, 10}), 5);
    // The second scroll, at x 400, is past the list's edge at 50 and reaches nobody, so the value
    // is 2 and not 5 or 7.
    EXPECT_FLOAT_EQ(probe->scrolled, 2);
}

TEST_F(UIEventTest, ClippedWidgetsAreNotHit) {
    GameObject* list = scene.world.CreateObject("List", &scene.rootObject->transform());
    list->AddComponent<UIPanel>()->SetBaseClipRegion({0, 0, 200, 200});
    UIWidget* inside = scene.Add("Inside", &list->transform(), {0, 0}, {50, 50});
    UIWidget* outside = scene.Add("Outside", &list->transform(), {0, 300}, {50, 50});
    // The edge widget spans y 85 to 135 and the clip ends at 100, so 95 hits it while 125 falls on
    // the part cut away.
    UIWidget* straddling = scene.Add("Edge", &list->transform(), {0, 110}, {50, 50});
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 0})), &inside->gameObject());
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 300})), nullptr);
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 95})), &straddling->gameObject());  // its visible part
    EXPECT_EQ(scene.camera->Raycast(scene.Pixel({0, 125})), nullptr);                   // its clipped part
    EXPECT_TRUE(inside->IsVisible());
    EXPECT_TRUE(straddling->IsVisible());
    EXPECT_FALSE(outside->IsVisible());
}

TEST_F(UIEventTest, AlphaMultipliesDownTheHierarchy) {
    GameObject* group = scene.world.CreateObject("Group", &scene.rootObject->transform());
    group->AddComponent<UIPanel>()->SetAlpha(0.5f);
    UIWidget* parent = scene.Add("Parent", &group->transform(), {0, 0}, {10, 10}, 0, false);
    parent->SetAlpha(0.5f);
    UIWidget* child = scene.Add("Child", &parent->transform(), {0, 0}, {10, 10}, 0, false);
    child->SetColor({1, 0, 0, 0.8f});
    // Panel, parent and the child's own colour multiply: 0.5 * 0.5 * 0.8 = 0.2. The red, green and
    // blue stay the child's own.
    EXPECT_FLOAT_EQ(child->FinalAlpha(), 0.2f);
    EXPECT_EQ(child->FinalColor(), (Color{1, 0, 0, 0.2f}));
    // A single zero anywhere up the chain makes the product zero, so the child is hidden although
    // its own alpha is still 0.8.
    parent->SetAlpha(0);
    EXPECT_FALSE(child->IsVisible());
}

}  // namespace
