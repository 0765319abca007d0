// The menus' list widgets on the toolkit's scroll view: the recycling list
// with a row count set at run time, the drag forwarder for cells that have
// clicks of their own, and the panel spring.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/ui/SpringPanelCustom.h"
#include "game/ui/UIDragScrollViewPublic.h"
#include "game/ui/WrapContentDynamic.h"
#include "tests/engine/ui/UITestScene.h"

using namespace quelvar;
using namespace qv;
using qv::test::EventProbe;
using qv::test::UITestScene;

namespace {

// A 400 x 500 clipped list at the screen centre with 8 row objects 100 apart.
class ListWidgets : public ::testing::Test {
protected:
    ListWidgets() {
        list = scene.world.CreateObject("List", &scene.rootObject->transform());
        panel = list->AddComponent<UIPanel>();
        panel->SetBaseClipRegion({0, 0, 400, 500});
        panel->SetClipping(UIClipping::HardClip);
        view = list->AddComponent<UIScrollView>();
        GameObject* grid = scene.world.CreateObject("Grid", &list->transform());
        grid->transform().SetLocalPosition({0, 200, 0});
        for (int i = 0; i < ROW_OBJECTS; ++i) {
            UILabel* row = scene.Add<UILabel>("Row" + std::to_string(i), &grid->transform(), {0, 0}, {400, 100});
            row->SetOverflow(UILabelOverflow::ClampContent);
            row->SetDimensions(400, 100);
            row->gameObject().AddComponent<UIDragScrollViewPublic>();
        }
        wrap = grid->AddComponent<WrapContentDynamic>();
        wrap->itemSize = 100;
        wrap->updateItemAtIndex = [this](GameObject& row, int index) {
            reported.push_back(index);
            row.GetComponent<UILabel>()->SetText("row " + std::to_string(index));
        };
    }
    std::string TextAt(float y) {
        GameObject* hit = scene.camera->Raycast(scene.Pixel({0, y}));
        return hit != nullptr ? hit->GetComponent<UILabel>()->Text() : "";
    }
    int ShownRows() const {
        int shown = 0;
        for (const auto& row : wrap->Rows()) shown += row->gameObject().ActiveSelf() ? 1 : 0;
        return shown;
    }
    void Fling(float fromY, float step) {
        scene.Down({0, fromY});
        for (int i = 1; i <= 8; ++i) scene.MoveTo({0, fromY + step * static_cast<float>(i)});
        scene.Up({0, fromY + step * 8});
        for (int i = 0; i < 600 && view->IsMoving(); ++i) scene.Step();
    }

    static constexpr int ROW_OBJECTS = 8;
    UITestScene scene;
    GameObject* list = nullptr;
    UIPanel* panel = nullptr;
    UIScrollView* view = nullptr;
    WrapContentDynamic* wrap = nullptr;
    std::vector<int> reported;
};

TEST_F(ListWidgets, NothingIsFilledUntilTheOwnerStartsTheList) {
    wrap->SetNumberOfRow(25);
    scene.Step(3);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(wrap->minIndex, -24);
    EXPECT_EQ(wrap->maxIndex, 0);
}

TEST_F(ListWidgets, RowsAreReportedZeroBasedDownToTheLastOne) {
    scene.Step();
    wrap->SetNumberOfRow(25);
    wrap->StartWrap();
    std::vector<int> first = reported;
    std::sort(first.begin(), first.end());
    first.erase(std::unique(first.begin(), first.end()), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    scene.Step();
    EXPECT_EQ(TextAt(200), "row 0");
    EXPECT_EQ(TextAt(-200), "row 4");

    reported.clear();
    for (int fling = 0; fling < 5; ++fling) Fling(-200, 60);
    // The content spans 25 rows: the view ends showing rows 20 to 24, and
    // the row object at real index -24 is data row 24.
    EXPECT_EQ(TextAt(200), "row 20");
    EXPECT_EQ(TextAt(-200), "row 24");
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(*std::max_element(reported.begin(), reported.end()), 24);
    bool sawLast = false;
    for (const auto& row : wrap->Rows()) {
        const int realIndex = wrap->RealIndexOf(*row);
        EXPECT_EQ(row->gameObject().GetComponent<UILabel>()->Text(), "row " + std::to_string(-realIndex));
        sawLast |= realIndex == -24;
    }
    EXPECT_TRUE(sawLast);
    EXPECT_TRUE(std::all_of(reported.begin(), reported.end(), [](int i) { return i >= 0 && i < 25; }));
}

TEST_F(ListWidgets, ANewDataSetRefillsFromTheTopAndHidesRowsItHasNoDataFor) {
    scene.Step();
    struct Case {
        int rows;
        int startAt;  // -1: StartWrap()
        std::set<int> filled;
        int shown;
    } cases[] = {
        {25, -1, {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {3, -1, {0, 1, 2}, 3},          // fewer rows than row objects
        {0, -1, {}, 0},                 // an empty list shows nothing
        {25, 10, {10, 11, 12, 13, 14, 15, 16, 17}, 8},
        {12, 10, {10, 11}, 2},          // from row 10 of 12
        {8, -1, {0, 1, 2, 3, 4, 5, 6, 7}, 8},  // longer again: hidden rows come back
    };
    for (const Case& c : cases) {
        reported.clear();
        wrap->SetNumberOfRow(c.rows);
        if (c.startAt < 0) {
            wrap->StartWrap();
        } else {
            wrap->StartWrap(c.startAt);
        }
        // What the shown rows hold at the end, and that nothing past the data was asked for.
        std::set<int> shown;
        for (const auto& row : wrap->Rows()) {
            if (!row->gameObject().ActiveSelf()) continue;
            const std::string text = row->gameObject().GetComponent<UILabel>()->Text();
            shown.insert(std::stoi(text.substr(4)));
            EXPECT_EQ(-wrap->RealIndexOf(*row), std::stoi(text.substr(4)));
        }
        EXPECT_EQ(shown, c.filled) << c.rows << " from " << c.startAt;
        EXPECT_EQ(ShownRows(), c.shown) << c.rows << " from " << c.startAt;
        EXPECT_TRUE(std::all_of(reported.begin(), reported.end(), [&](int i) { return i < c.rows; }));
        scene.Step();
    }
}

// A cell with a click of its own that forwards its touches to the list.
class ClickableCell : public Component, public UIEventHandler {
public:
    void OnClick() override { ++clicks; }
    void OnPress(bool pressed) override { forwarder->OnPress(pressed); }
    void OnDrag(Vector2 delta) override { forwarder->OnDrag(delta); }
    int clicks = 0;
    UIDragScrollViewPublic* forwarder = nullptr;
};

TEST_F(ListWidgets, ACellThatForwardsItsTouchesScrollsTheListAndStillHearsItsClick) {
    // The cell hears the camera; the forwarder, on an object of its own under
    // the same list, hears only what the cell passes on.
    UIWidget* cell = scene.Add<UIWidget>("Cell", &list->transform(), {0, 0}, {400, 100}, 5);
    GameObject* helper = scene.world.CreateObject("Forwarder", &list->transform());
    auto* forwarder = helper->AddComponent<UIDragScrollViewPublic>();
    auto* clickable = cell->gameObject().AddComponent<ClickableCell>();
    clickable->forwarder = forwarder;
    scene.Step();
    EXPECT_EQ(forwarder->scrollView.Get(), view);
    EXPECT_TRUE(forwarder->mAutoFind);

    scene.Tap({0, 0});
    EXPECT_EQ(clickable->clicks, 1);
    const float before = list->transform().LocalPosition().y;
    scene.Down({0, 0});
    for (int i = 1; i <= 6; ++i) scene.MoveTo({0, 30.0f * i});
    scene.Up({0, 180});
    EXPECT_GT(list->transform().LocalPosition().y, before + 100);
    EXPECT_EQ(clickable->clicks, 1);  // a drag is no click
}

TEST_F(ListWidgets, AForwarderLooksForItsListAgainWhenItsCellMovedToAnother) {
    GameObject* other = scene.world.CreateObject("Other", &scene.rootObject->transform());
    other->AddComponent<UIPanel>()->SetBaseClipRegion({0, 0, 400, 500});
    auto* otherView = other->AddComponent<UIScrollView>();
    UIWidget* cell = scene.Add<UIWidget>("Cell", &list->transform(), {0, 0}, {400, 100});
    auto* forwarder = cell->gameObject().AddComponent<UIDragScrollViewPublic>();
    scene.Step();
    ASSERT_EQ(forwarder->scrollView.Get(), view);
    cell->transform().SetParent(&other->transform());
    forwarder->OnPress(true);
    forwarder->OnPress(false);
    EXPECT_EQ(forwarder->scrollView.Get(), otherView);
    EXPECT_EQ(forwarder->mScroll.Get(), otherView);

    // One set on the template stays, wherever the cell goes.
    UIWidget* pinned = scene.Add<UIWidget>("Pinned", &other->transform(), {0, 0}, {400, 100});
    auto* fixed = pinned->gameObject().AddComponent<UIDragScrollViewPublic>();
    fixed->draggablePanel = view;
    fixed->OnEnable();
    scene.Step();
    EXPECT_EQ(fixed->scrollView.Get(), view);
    EXPECT_FALSE(fixed->draggablePanel);
    fixed->OnPress(true);
    fixed->OnPress(false);
    EXPECT_EQ(fixed->scrollView.Get(), view);
}

TEST_F(ListWidgets, TheSpringLandsOnItsTargetMovingTheClipTheOtherWay) {
    scene.Step();
    struct Case {
        Vector3 target;
        int steps;  // frames until it lands (within a squared distance of 2)
    } cases[] = {
        {{0, 1, 0}, 1},    // squared distance 1: lands on the first step
        {{0, 300, 0}, 0},  // far: lands after several steps (counted below)
    };
    for (const Case& c : cases) {
        list->transform().SetLocalPosition({0, 0, 0});
        panel->SetClipOffset({0, 0});
        SpringPanelCustom* spring = SpringPanelCustom::Begin(*list, c.target, 8);
        int finishes = 0;
        SpringPanelCustom* during = nullptr;
        spring->onFinished = [&] {
            ++finishes;
            during = SpringPanelCustom::current;
        };
        int frames = 0;
        while (spring->Enabled() && frames < 600) {
            scene.Step();
            ++frames;
            // The content stays where it is on screen while the panel moves.
            EXPECT_FLOAT_EQ(panel->ClipOffset().y, -list->transform().LocalPosition().y);
        }
        if (c.steps > 0) {
            EXPECT_EQ(frames, c.steps);
        } else {
            EXPECT_GT(frames, 5);
            EXPECT_LT(frames, 120);
        }
        EXPECT_EQ(list->transform().LocalPosition(), c.target);
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(during, spring);
        EXPECT_EQ(SpringPanelCustom::current, nullptr);
        scene.Step(3);
        EXPECT_EQ(finishes, 1);
    }
}

TEST_F(ListWidgets, TheSpringRunsWhileTheGameIsPaused) {
    scene.Step();
    Time::SetTimeScale(0);
    SpringPanelCustom::Begin(*list, {0, 200, 0}, 10);
    scene.Step(5);
    EXPECT_GT(list->transform().LocalPosition().y, 50);
    Time::SetTimeScale(1);
}

}  // namespace
