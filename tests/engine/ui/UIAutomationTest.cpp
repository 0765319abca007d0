// The tree dump and the scripted touches the automation interface uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

// Builds a small menu with a button, its caption and an inactive object, then reads it through the
// tree dump or touches it by path. Scripted touches are queued and carried out by later steps, so
// tests step the scene before looking at the probe.
class UIAutomationTest : public ::testing::Test {
protected:
    UIAutomationTest() {
        scene.root->SetManualWidth(540);  // two pixels per unit
        menu = scene.world.CreateObject("Menu", &scene.rootObject->transform());
        menu->AddComponent<UIPanel>();
        UISprite* sprite = scene.Add<UISprite>("Start", &menu->transform(), {0, -150}, {100, 40}, 3);
        sprite->SetSpriteName("Btn_Start");
        start = sprite->gameObject().AddComponent<UIButton>();
        probe = sprite->gameObject().AddComponent<EventProbe>();
        UILabel* caption = scene.Add<UILabel>("Caption", &sprite->transform(), {0, 0}, {100, 20}, 4, false);
        caption->SetText("[FFCC00]START[-]");
        scene.world.CreateObject("Hidden", &menu->transform())->SetActive(false);
    }
    // Returns a pointer into the given vector, or null when no path matches. It is valid only as
    // long as that vector lives.
    const UINodeInfo* Node(const std::vector<UINodeInfo>& nodes, const std::string& path) {
        auto it =
            std::find_if(nodes.begin(), nodes.end(), [&](const UINodeInfo& n) { return n.path == path; });
        return it != nodes.end() ? &*it : nullptr;
    }

    UITestScene scene;
    GameObject* menu = nullptr;
    UIButton* start = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(UIAutomationTest, DumpListsEveryNodeWithItsPathStateAndPixels) {
    const auto nodes = UITreeDump::Dump(scene.world);
    std::vector<std::string> paths;
    for (const auto& n : nodes) paths.push_back(n.path);
    // Parents come before their children, and siblings follow in the order they were made. The
    // inactive object is listed too, so a reader can tell hidden from absent.
    EXPECT_EQ(paths, (std::vector<std::string>{"UIRoot", "UIRoot/Menu", "UIRoot/Menu/Start",
                                               "UIRoot/Menu/Start/Caption", "UIRoot/Menu/Hidden"}));
    const UINodeInfo* button = Node(nodes, "UIRoot/Menu/Start");
    ASSERT_NE(button, nullptr);
    // The object also carries a sprite and a probe, yet it is reported as the control it acts as.
    EXPECT_EQ(button->type, "UIButton");
    EXPECT_EQ(button->sprite, "Btn_Start");
    EXPECT_EQ(button->text, "START");  // its caption, without markup
    EXPECT_TRUE(button->active);
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(button->depth, 3);
    // Centre (0, -150) units = (540, 660) pixels; 100 x 40 units = 200 x 80 pixels.
    EXPECT_EQ(button->screenRect, (Rect{440, 620, 200, 80}));
    EXPECT_EQ(Node(nodes, "UIRoot/Menu/Start/Caption")->type, "UILabel");
    EXPECT_EQ(Node(nodes, "UIRoot/Menu")->type, "UIPanel");
    EXPECT_FALSE(Node(nodes, "UIRoot/Menu/Hidden")->active);

    start->SetIsEnabled(false);
    // The dump is a temporary that lives until the end of this statement, so the pointer into it
    // may be used here but not kept. A fresh dump is needed because the earlier one is a snapshot.
    EXPECT_FALSE(Node(UITreeDump::Dump(scene.world), "UIRoot/Menu/Start")->enabled);
}

TEST_F(UIAutomationTest, TapPathPressesNowAndReleasesNextFrame) {
    int clicks = 0;
    start->onClick.push_back([&] { ++clicks; });
    ASSERT_TRUE(UIAutomation::TapPath(scene.world, "UIRoot/Menu/Start"));
    // The touch is already queued before any step, so a script can wait for IsIdle right after
    // asking for a tap.
    EXPECT_FALSE(UIAutomation::IsIdle(scene.world));
    scene.Step();
    EXPECT_EQ(probe->presses, 1);
    EXPECT_EQ(probe->releases, 0);
    scene.Step();
    EXPECT_EQ(probe->releases, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(UIAutomation::IsIdle(scene.world));

    // Two taps queued at once follow each other.
    UIAutomation::TapPath(scene.world, "UIRoot/Menu/Start");
    // This is the pixel centre of the same button, so both tap forms hit one target.
    UIAutomation::TapAt(scene.world, {540, 660});
    // Each tap takes two frames, a press and a release. Four frames finish both, which makes three
    // clicks with the first one.
    scene.Step(4);
    EXPECT_EQ(clicks, 3);
}

TEST_F(UIAutomationTest, UnknownOrInactivePathsAreRefused) {
    LogCapture log;
    EXPECT_FALSE(UIAutomation::TapPath(scene.world, "UIRoot/Menu/Nope"));
    EXPECT_FALSE(UIAutomation::TapPath(scene.world, "UIRoot/Menu/Hidden"));
    EXPECT_FALSE(UIAutomation::DragPath(scene.world, "Elsewhere/Menu/Start", {0, 10}));
    // One message for each refusal: a missing name, an object that exists but is inactive, and a
    // path with the wrong root.
    EXPECT_EQ(log.Count("[UIAutomation] No active object at"), 3);
    // Refused requests must leave nothing in the queue.
    EXPECT_TRUE(UIAutomation::IsIdle(scene.world));
}

TEST_F(UIAutomationTest, ACoveredTargetIsReportedAndTheTopWidgetGetsTheTap) {
    GameObject* dialog = scene.world.CreateObject("Dialog", &scene.rootObject->transform());
    // The higher panel depth puts everything in the dialog above the menu, whatever the depth of
    // the widgets inside.
    dialog->AddComponent<UIPanel>()->SetDepth(5);
    auto* blocker = scene.Add("Blocker", &dialog->transform(), {0, 0}, {540, 960})
                        ->gameObject()
                        .AddComponent<EventProbe>();
    LogCapture log;
    // A covered target is not a refusal: the call succeeds and the touch still goes to that point,
    // where the topmost widget receives it, as with a real finger.
    ASSERT_TRUE(UIAutomation::TapPath(scene.world, "UIRoot/Menu/Start"));
    scene.Step(2);
    EXPECT_TRUE(log.Contains("UIRoot/Menu/Start is covered by Blocker"));
    EXPECT_EQ(blocker->clicks, 1);
    EXPECT_EQ(probe->clicks, 0);
}

TEST_F(UIAutomationTest, DragPathMovesInStepsAndReleasesAfterTheLast) {
    ASSERT_TRUE(UIAutomation::DragPath(scene.world, "UIRoot/Menu/Start", {0, 300}, 3));
    scene.Step(4);  // press, three moves
    EXPECT_EQ(probe->releases, 0);
    scene.Step();
    EXPECT_EQ(probe->releases, 1);
    // The 300 are split evenly over the 3 steps, so each move reports 100 and together they cover
    // the whole distance.
    EXPECT_EQ(probe->drags, (std::vector<Vector2>{{0, 100}, {0, 100}, {0, 100}}));
    // A press that travelled this far counts as a drag, so its release must not click.
    EXPECT_EQ(probe->clicks, 0);
    EXPECT_TRUE(UIAutomation::IsIdle(scene.world));
}

TEST_F(UIAutomationTest, TapsAimAtTheVisiblePartOfAHalfClippedRow) {
    GameObject* list = scene.world.CreateObject("List", &scene.rootObject->transform());
    list->AddComponent<UIPanel>()->SetBaseClipRegion({0, 300, 200, 100});  // units y 250..350
    auto* row = scene.Add("Row", &list->transform(), {0, 230}, {200, 100})->gameObject().AddComponent<EventProbe>();
    // The row's middle (y 230) is clipped away; its top 30 units show.
    ASSERT_TRUE(UIAutomation::TapPath(scene.world, "UIRoot/List/Row"));
    scene.Step(2);
    // The row spans y 180 to 280 and the panel shows 250 to 350, so only 250 to 280 can be hit. A
    // tap at the row's middle would have reached nothing.
    EXPECT_EQ(row->clicks, 1);
}

}  // namespace
