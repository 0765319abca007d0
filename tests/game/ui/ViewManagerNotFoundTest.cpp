// Switches that find no view: a template without a View component, and
// indexes that name no template at all.
#include "tests/game/ui/UiTestKit.h"

using namespace quelvar;
using namespace quelvar::test;
using VI = ViewIndex;

namespace {

// ShopView is in the pool like the others, but its objects carry no View component, so the failure
// comes only after an instance has been taken out.
class ViewNotFoundTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddView(VI::StartView);
        AddView(VI::RankingView);
        AddBrokenTemplate(viewPool, "ShopView");
        CreateViewManager();
        Step();
    }
};

// The old view's exit has already begun when the missing component is discovered, so it completes
// and leaves no view current. StartView stays in the history although the target never appeared.
TEST_F(ViewNotFoundTest, ATemplateWithoutAViewLeavesNoCurrentView) {
    SwitchAndSettle(VI::StartView);
    qv::LogCapture log;
    bool ran = false;
    ViewManager::SwitchView(VI::ShopView, [&ran] { ran = true; });
    // The action is not expected to run, so there is nothing to wait for. Thirty frames are ample
    // for an exit of zero seconds.
    Step(30);
    EXPECT_EQ(log.Count("[ViewManager] Not found ShopView"), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, qv::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "[ViewManager] Not found ShopView");
    EXPECT_FALSE(ran);
    EXPECT_EQ(ViewManager::GetCurrentView(), nullptr);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::None);
    EXPECT_EQ(journal.Count("StartView.ReturnedToPool"), 1);  // the walk-out still removed the old view
    EXPECT_EQ(viewPool->SpawnedCount("ShopView"), 0);         // the useless instance went back
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
    // The manager carries on: the next switch walks in as a first one would.
    ViewManager::SwitchView(VI::RankingView);
    // No step in between: with no current view to walk out, the switch shows its target within the
    // call.
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::RankingView);
}

// With no view to walk out either, the manager stays at None and the action is dropped.
TEST_F(ViewNotFoundTest, AFirstSwitchToATemplateWithoutAViewShowsNothing) {
    qv::LogCapture log;
    bool ran = false;
    ViewManager::SwitchView(VI::ShopView, [&ran] { ran = true; });
    Step(5);
    EXPECT_EQ(log.Count("[ViewManager] Not found ShopView"), 1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::None);
}

// A valid second switch would abandon the first one. These indexes are rejected before that, so
// RankingView still arrives, its action runs, and the history holds just the one entry from that
// switch.
TEST_F(ViewNotFoundTest, AnIndexWithoutATemplateIsRefusedAndTheSwitchUnderWayGoesOn) {
    SwitchAndSettle(VI::StartView);
    bool arrived = false;
    ViewManager::SwitchView(VI::RankingView, [&arrived] { arrived = true; });
    qv::LogCapture log;
    // None is in the table with an empty name, and the others are not in it. The log gives None by
    // name and the rest as numbers.
    for (VI index : {VI::None, static_cast<VI>(7), static_cast<VI>(8), static_cast<VI>(99)}) {
        ViewManager::SwitchView(index);
    }
    EXPECT_EQ(log.Count("[ViewManager] Not found None"), 1);
    EXPECT_EQ(log.Count("[ViewManager] Not found 7"), 1);
    EXPECT_EQ(log.Count("[ViewManager] Not found 8"), 1);
    EXPECT_EQ(log.Count("[ViewManager] Not found 99"), 1);
    ASSERT_TRUE(StepUntil([&arrived] { return arrived; }));
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::RankingView);
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
}

// No step is needed, as the error is logged within the call. The index has a name, so it gets past
// the table and fails at the pool.
TEST_F(ViewNotFoundTest, ATemplateMissingFromThePoolIsNotFoundToo) {
    qv::LogCapture log;
    ViewManager::SwitchView(VI::InviteView);  // in the table, never registered
    EXPECT_EQ(log.Count("[ViewManager] Not found InviteView"), 1);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::None);
}

}  // namespace
