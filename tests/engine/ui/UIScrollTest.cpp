// Scroll views (momentum, spring-back, clipping) and the recycling list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "UITestScene.h"

using namespace qv;
using namespace qv::test;

namespace {

// A 400 x 500 clipped list at the screen centre; rows are 400 x 100.
class UIScrollTest : public ::testing::Test {
protected:
    UIScrollTest() {
        list = scene.world.CreateObject("List", &scene.rootObject->transform());
        panel = list->AddComponent<UIPanel>();
        panel->SetBaseClipRegion({0, 0, 400, 500});
        panel->SetClipping(UIClipping::HardClip);
        view = list->AddComponent<UIScrollView>();
    }
    UIWidget* AddRow(const std::string& name, Transform* parent, Vector2 at) {
        UILabel* row = scene.Add<UILabel>(name, parent, at, {400, 100});
        row->SetOverflow(UILabelOverflow::ClampContent);  // keeps the height it is given
        row->SetDimensions(400, 100);
        row->gameObject().AddComponent<UIDragScrollView>();
        return row;
    }
    // Rows whose top edge meets the view's top edge.
    void AddRows(int count = 10) {
        for (int i = 0; i < count; ++i)
            AddRow("Row" + std::to_string(i), &list->transform(), {0, 200.0f - 100 * i});
    }
    float PanelY() const { return list->transform().LocalPosition().y; }

    UITestScene scene;
    GameObject* list = nullptr;
    UIPanel* panel = nullptr;
    UIScrollView* view = nullptr;
};

TEST_F(UIScrollTest, ContentKeepsMovingAfterAFlickAndSlowsToAStop) {
    AddRows(30);
    scene.Down({0, 0});
    for (int i = 1; i <= 5; ++i) scene.MoveTo({0, 40.0f * i});
    scene.Up({0, 240});
    // The content followed the finger (240) and coasts from the release frame on.
    const float atRelease = PanelY();
    EXPECT_GT(atRelease, 240);
    EXPECT_FLOAT_EQ(panel->ClipOffset().y, -atRelease);  // the view stays where it was on screen

    std::vector<float> steps;
    float last = atRelease;
    for (int frame = 0; frame < 180 && view->IsMoving(); ++frame) {
        scene.Step();
        steps.push_back(PanelY() - last);
        last = PanelY();
    }
    ASSERT_GT(steps.size(), 10u);
    EXPECT_FALSE(view->IsMoving());
    EXPECT_GT(last - atRelease, 100);  // it coasted well beyond the release point
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-4f) << i;
    EXPECT_LT(last, 2500);  // the bottom edge (3000 of content, 500 of view) is far away
    EXPECT_EQ(view->ConstrainOffset(), Vector2(0, 0));
}

TEST_F(UIScrollTest, ContentPulledPastAnEdgeLagsAndSpringsBack) {
    AddRows();
    scene.Down({0, 0});
    scene.MoveTo({0, -20});   // starts the drag at the top edge: followed in full
    scene.MoveTo({0, -120});  // 100 more, past the edge and pulling out: 50
    EXPECT_NEAR(PanelY(), -70, 1e-3);
    scene.Step(5);  // hold still so nothing is thrown
    scene.Up({0, -120});
    float previous = PanelY();
    int frames = 0;
    while (view->IsMoving() && frames < 300) {
        scene.Step();
        ++frames;
        EXPECT_GE(PanelY(), previous - 1e-4f);  // only ever back towards the edge
        previous = PanelY();
    }
    EXPECT_GT(frames, 5);  // a spring, not a jump
    EXPECT_FLOAT_EQ(PanelY(), 0);
    EXPECT_EQ(view->ConstrainOffset(), Vector2(0, 0));
}

TEST_F(UIScrollTest, ADisabledScrollViewIgnoresDrags) {
    AddRows();
    view->SetEnabled(false);
    scene.Down({0, 0});
    scene.MoveTo({0, 200});
    scene.Up({0, 200});
    scene.Step(10);
    EXPECT_FLOAT_EQ(PanelY(), 0);
}

TEST_F(UIScrollTest, ScrollBarShowsThePositionAndMovesTheContent) {
    AddRows();
    UIWidget* track = scene.Add("Bar", nullptr, {250, 0}, {20, 500}, 0, false);
    UIWidget* thumb = scene.Add("Thumb", &track->transform(), {0, 0}, {20, 20}, 1, false);
    auto* bar = track->gameObject().AddComponent<UIScrollBar>();
    bar->foregroundWidget = thumb;
    bar->fillDirection = UIProgressFill::TopToBottom;
    view->SetVerticalScrollBar(bar);
    view->MoveRelative({0, 250});  // half of the 500 the content can move
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_FLOAT_EQ(bar->BarSize(), 0.5f);
    EXPECT_FLOAT_EQ(thumb->Height(), 250);
    bar->SetValue(1);
    EXPECT_FLOAT_EQ(PanelY(), 500);
}

TEST_F(UIScrollTest, RowsOutsideTheClipAreNeitherHitNorVisible) {
    AddRows();
    const auto rowAt = [&](float y) { return scene.camera->Raycast(scene.Pixel({0, y})); };
    EXPECT_EQ(rowAt(200)->Name(), "Row0");
    EXPECT_EQ(rowAt(-300), nullptr);  // Row5 is there, below the view
    EXPECT_FALSE(list->transform().Find("Row7")->gameObject().GetComponent<UIWidget>()->IsVisible());
    view->MoveRelative({0, 500});
    EXPECT_EQ(rowAt(200)->Name(), "Row5");
    EXPECT_TRUE(list->transform().Find("Row7")->gameObject().GetComponent<UIWidget>()->IsVisible());
    EXPECT_FALSE(list->transform().Find("Row0")->gameObject().GetComponent<UIWidget>()->IsVisible());
}

// 25 data rows shown by 11 recycled row objects.
class UIWrapContentTest : public UIScrollTest {
protected:
    UIWrapContentTest() {
        GameObject* content = scene.world.CreateObject("Grid", &list->transform());
        content->transform().SetLocalPosition({0, 200, 0});
        for (int i = 0; i < 11; ++i) AddRow("Item" + std::to_string(i), &content->transform(), {0, 0});
        wrap = content->AddComponent<UIWrapContent>();
        wrap->itemSize = 100;
        wrap->minIndex = 1 - ROWS;
        wrap->maxIndex = 0;
        wrap->onInitializeItem = [this](GameObject& row, int, int realIndex) {
            const int dataRow = -realIndex;
            filled.push_back(dataRow);
            row.GetComponent<UILabel>()->SetText("row " + std::to_string(dataRow));
        };
    }
    // Every row object shows the data row its place stands for.
    void ExpectRowsMatchTheirPlaces() {
        for (const auto& ref : wrap->Rows()) {
            const int dataRow = -wrap->RealIndexOf(*ref);
            EXPECT_GE(dataRow, 0);
            EXPECT_LT(dataRow, ROWS);
            EXPECT_EQ(ref->gameObject().GetComponent<UILabel>()->Text(), "row " + std::to_string(dataRow));
        }
    }
    std::string TextAt(float y) {
        GameObject* hit = scene.camera->Raycast(scene.Pixel({0, y}));
        return hit != nullptr ? hit->GetComponent<UILabel>()->Text() : "";
    }
    void Settle() {
        for (int i = 0; i < 600 && view->IsMoving(); ++i) scene.Step();
    }

    static constexpr int ROWS = 25;
    UIWrapContent* wrap = nullptr;
    std::vector<int> filled;
};

TEST_F(UIWrapContentTest, ReportsZeroBasedRowsAndRefillsThemWhileScrolling) {
    EXPECT_EQ(wrap->minIndex, -24);
    scene.Step();  // Start lines the rows up and fills them
    std::vector<int> first = filled;
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(TextAt(200), "row 0");
    EXPECT_EQ(TextAt(-200), "row 4");

    // Drag up by 1000 pixels, 50 a frame.
    filled.clear();
    scene.Down({0, 0});
    for (int i = 1; i <= 20; ++i) scene.MoveTo({0, 50.0f * i});
    scene.Step(20);
    scene.Up({0, 1000});
    Settle();
    EXPECT_FALSE(filled.empty());
    EXPECT_GT(*std::max_element(filled.begin(), filled.end()), 10);
    ExpectRowsMatchTheirPlaces();
    const int topRow = static_cast<int>(std::lround(PanelY() / 100));
    EXPECT_EQ(TextAt(200), "row " + std::to_string(topRow));
    EXPECT_EQ(TextAt(-200), "row " + std::to_string(topRow + 4));
}

TEST_F(UIWrapContentTest, StopsAtTheLastRow) {
    scene.Step();
    // A long fling downwards through the list.
    for (int fling = 0; fling < 4; ++fling) {
        scene.Down({0, -200});
        for (int i = 1; i <= 8; ++i) scene.MoveTo({0, -200.0f + 60 * i});
        scene.Up({0, 280});
        Settle();
    }
    // The content spans 25 rows: the view ends 2000 down, showing rows 20 to 24.
    EXPECT_FLOAT_EQ(PanelY(), 2000);
    EXPECT_EQ(TextAt(200), "row 20");
    EXPECT_EQ(TextAt(-200), "row 24");
    EXPECT_EQ(*std::max_element(filled.begin(), filled.end()), 24);
    EXPECT_EQ(*std::min_element(filled.begin(), filled.end()), 0);
    ExpectRowsMatchTheirPlaces();
    // The row at real index -24 is data row 24.
    bool sawLast = false;
    for (const auto& ref : wrap->Rows()) sawLast |= wrap->RealIndexOf(*ref) == -24;
    EXPECT_TRUE(sawLast);
}

}  // namespace
