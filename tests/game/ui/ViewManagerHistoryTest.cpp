// The view history: forward switches push, a switch to the top of the
// history pops it, and the class-level helpers built on it.
#include "tests/game/ui/UiTestKit.h"

using namespace quelvar;
using namespace quelvar::test;
using VI = ViewIndex;

namespace {

// Uses views whose walks take zero seconds, so these tests depend on the history and not on
// timing.
class ViewHistoryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (VI index : {VI::StartView, VI::RankingView, VI::SelectShipView, VI::ShopView, VI::EmptyView})
            AddView(index);
        CreateViewManager();
        // The manager clears the history when it starts, so this has to happen before a test makes
        // its first switch.
        Step();
    }
};

struct HistoryCase {
    const char* name;
    std::vector<VI> switches;
    std::vector<VI> history;
    VI current;
};

class ViewHistoryCases : public ViewHistoryTest, public ::testing::WithParamInterface<HistoryCase> {};

// Each switch is settled before the next begins, so the cases cover completed switches only.
TEST_P(ViewHistoryCases, SwitchesLeaveTheHistory) {
    for (VI index : GetParam().switches) SwitchAndSettle(index);
    EXPECT_EQ(ViewManager::stackView, GetParam().history);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), GetParam().current);
}

// A switch pushes the view being left, unless the target is on top of the history, which is popped
// instead. ThreeForward: StartView has nothing to leave, RankingView pushes StartView, and
// ShopView pushes RankingView, giving {StartView, RankingView}. SameViewPushesItself pushes
// because the history is still empty, so the target is not its top.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewHistoryCases,
    ::testing::Values(
        HistoryCase{"FirstSwitchPushesNothing", {VI::StartView}, {}, VI::StartView},
        HistoryCase{"ForwardPushes", {VI::StartView, VI::RankingView}, {VI::StartView}, VI::RankingView},
        HistoryCase{"BackToTheTopPops", {VI::StartView, VI::RankingView, VI::StartView}, {}, VI::StartView},
        HistoryCase{"SameViewPushesItself", {VI::StartView, VI::StartView}, {VI::StartView}, VI::StartView},
        HistoryCase{"ThreeForward",
                    {VI::StartView, VI::RankingView, VI::ShopView},
                    {VI::StartView, VI::RankingView},
                    VI::ShopView}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the step back the history is {StartView, RankingView} with ShopView current. RankingView
// is popped and shown, and ShopView is not pushed, which leaves {StartView}.
TEST_F(ViewHistoryTest, SwitchPreviousReturnsOneStepAndKeepsTheRest) {
    SwitchAndSettle(VI::StartView);
    SwitchAndSettle(VI::RankingView);
    SwitchAndSettle(VI::ShopView);
    bool arrived = false;
    ViewManager::SwitchPrevious(std::make_shared<TagParams>("back"), [&arrived] { arrived = true; });
    ASSERT_TRUE(StepUntil([&arrived] { return arrived; }));
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::RankingView);
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
    EXPECT_EQ(journal.Count("RankingView.Setup(back)"), 1);  // the parameters reach the view
}

TEST_F(ViewHistoryTest, SwitchPreviousWithAnEmptyHistoryIsRefused) {
    SwitchAndSettle(VI::StartView);
    qv::LogCapture log;
    // Cleared so that any call to a view during the refused switch would show up below.
    journal.Clear();
    ViewManager::SwitchPrevious(nullptr, nullptr);
    Step(5);
    EXPECT_EQ(log.Count("[ViewManager] No previous view to switch to"), 1);
    EXPECT_TRUE(journal.Names().empty());  // the current view was not walked out
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::StartView);
}

// Before the call the history is {StartView, RankingView} with SelectShipView current. The older
// two entries go and the view being left is pushed, so one step back remains possible.
TEST_F(ViewHistoryTest, BackEmptyWithViewForgetsTheOlderHistory) {
    SwitchAndSettle(VI::StartView);
    SwitchAndSettle(VI::RankingView);
    SwitchAndSettle(VI::SelectShipView);
    bool arrived = false;
    ViewManager::BackEmptyWithView(VI::ShopView, nullptr, [&arrived] { arrived = true; });
    ASSERT_TRUE(StepUntil([&arrived] { return arrived; }));
    // Only the view it left from remains, as after any forward switch.
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::SelectShipView});
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::ShopView);
}

// The overload without an index also passes no parameters, hence Setup(null).
TEST_F(ViewHistoryTest, SwitchWithOnlyAnActionGoesToTheEmptyView) {
    SwitchAndSettle(VI::StartView);
    bool arrived = false;
    ViewManager::SwitchView([&arrived] { arrived = true; });
    ASSERT_TRUE(StepUntil([&arrived] { return arrived; }));
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::EmptyView);
    EXPECT_EQ(journal.Count("EmptyView.Setup(null)"), 1);
}

TEST_F(ViewHistoryTest, SwitchingToTheCurrentViewReplacesItWithAFreshInstance) {
    SwitchAndSettle(VI::StartView);
    const qv::Ref<View> first = ViewManager::GetCurrentView();
    journal.Clear();
    SwitchAndSettle(VI::StartView);
    View* second = ViewManager::GetCurrentView();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());  // a second instance, taken while the first was still out
    // Both instances write under the same name, so the order tells them apart: the three exit
    // calls belong to the old one, Setup to the new one, ReturnedToPool to the old one again, and
    // the entrance to the new one.
    EXPECT_EQ(journal.Names(),
              (std::vector<std::string>{"StartView.PreWalkOut", "StartView.WalkedOut", "StartView.WalkOut",
                                        "StartView.Setup(null)", "StartView.ReturnedToPool",
                                        "StartView.PreWalkIn as StartView", "StartView.SetupBasicComponents",
                                        "StartView.WalkedIn", "StartView.WalkIn"}));
    EXPECT_EQ(OutOfPool(viewPool, VI::StartView), 1);
}

// Both switches leave StartView, which is still current when the second one comes. It is already
// on top of the history by then and must not be pushed again, so {StartView} is expected and not
// {StartView, StartView}.
TEST_F(ViewHistoryTest, TwoQuickTapsDoNotPushTheSameViewTwice) {
    SwitchAndSettle(VI::StartView);
    ViewManager::SwitchView(VI::RankingView);  // abandoned before the exit of StartView ends
    ViewManager::SwitchView(VI::ShopView);
    ASSERT_TRUE(StepUntil([] { return ViewManager::GetCurrentViewIndex() == VI::ShopView; }));
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
    // A tap on the back button right after a forward tap undoes that tap.
    ViewManager::SwitchView(VI::RankingView);
    bool back = false;
    // The forward tap had pushed ShopView, so the history was {StartView, ShopView}. Going back
    // pops ShopView, the view still on screen, and it is replaced by itself.
    ViewManager::SwitchPrevious(nullptr, [&back] { back = true; });
    ASSERT_TRUE(StepUntil([&back] { return back; }));
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::ShopView);
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
    EXPECT_EQ(journal.Count("RankingView.Setup(null)"), 0);  // neither abandoned target was ever made
}

TEST_F(ViewHistoryTest, TheManagerEmptiesTheHistoryWhenItStarts) {
    // Stands in for entries left behind by an earlier manager, since the history is static and
    // outlives each one.
    ViewManager::stackView = {VI::ShopView, VI::RankingView};
    CreateViewManager();
    EXPECT_EQ(ViewManager::stackView.size(), 2u);  // nothing happens when it is created
    Step();
    EXPECT_TRUE(ViewManager::stackView.empty());
    // Every index of the enumeration; None names no template.
    EXPECT_EQ(viewManager->viewDictionary.size(), 16u);
    EXPECT_EQ(viewManager->viewDictionary.at(VI::DailyBonusView), "DailyBonusView");
    EXPECT_EQ(viewManager->viewDictionary.at(VI::None), "");
    // The values of the enumeration are not contiguous, so a number inside its range can still be
    // missing from the table.
    EXPECT_FALSE(viewManager->viewDictionary.contains(static_cast<VI>(7)));
}

}  // namespace
