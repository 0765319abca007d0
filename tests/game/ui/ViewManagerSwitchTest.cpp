// One switch frame by frame: the calls a view receives, the waits between
// them, the frame in which the old and the new view coexist, abandoned
// switches and templates without a view.
#include "tests/game/ui/UiTestKit.h"

using namespace quelvar;
using namespace quelvar::test;
using VI = ViewIndex;

namespace {

// Looks at the manager after the routines of every frame (and before them).
class ManagerWatch : public qv::Component {
public:
    void Update() override { Look(); }
    // Looking in both callbacks catches a state that lasts only part of a frame. The count of
    // shared frames is kept here alone, so a frame adds at most one.
    void LateUpdate() override {
        Look();
        if (pool->SpawnedCount("StartView") > 0 && pool->SpawnedCount("RankingView") > 0) ++framesBothOut;
    }
    void Look() {
        const VI index = ViewManager::GetCurrentViewIndex();
        if (index == VI::None) ++framesWithoutView;
        seen.push_back(index);
    }
    // Must be set before the next step, because LateUpdate dereferences it.
    qv::SpawnPool* pool = nullptr;
    int framesBothOut = 0;
    int framesWithoutView = 0;
    std::vector<VI> seen;
};

// Begin takes the walk times as arguments, so each test chooses how long its exits and entrances
// last before the manager is created.
class ViewSwitchTest : public UiTest {
protected:
    void Begin(float walkIn, float walkOut) {
        // The empty entry between two real ones checks that an unset slot is skipped without
        // ending the loop.
        AddView(VI::StartView, walkIn, walkOut, {"UITexture/Start/Logo", "", "UITexture/Start/Panel"});
        AddView(VI::RankingView, walkIn, walkOut);
        AddView(VI::ShopView, walkIn, walkOut);
        CreateViewManager();
        Step();
    }
};

// Follows StartView from its entrance until it is back in the pool. The onSwitchingView hook runs
// after WalkOut and before the return, so it still sees a live view.
TEST_F(ViewSwitchTest, OneViewHearsItsCallsInOrder) {
    Begin(0, 0);
    SwitchAndSettle(VI::StartView, std::make_shared<TagParams>("first"));
    bool switched = false;
    ViewManager::GetCurrentView()->onSwitchingView = [this, &switched] {
        switched = true;
        journal.Note("StartView.onSwitchingView");
    };
    SwitchAndSettle(VI::RankingView);
    EXPECT_TRUE(switched);
    EXPECT_EQ(
        journal.Names("StartView."),
        (std::vector<std::string>{"StartView.Setup(first)", "StartView.PreWalkIn as StartView",
                                  "StartView.SetupBasicComponents", "StartView.WalkedIn", "StartView.WalkIn",
                                  "StartView.PreWalkOut", "StartView.WalkedOut", "StartView.WalkOut",
                                  "StartView.onSwitchingView", "StartView.ReturnedToPool"}));
    // Its listed textures (not the unset slot) are released before it goes back.
    const std::vector<std::string> all = journal.Names();
    const auto at = [&all](const std::string& s) {
        return std::find(all.begin(), all.end(), s) - all.begin();
    };
    EXPECT_EQ(journal.Count("release UITexture/Start/Logo"), 1);
    EXPECT_EQ(journal.Count("release UITexture/Start/Panel"), 1);
    // Count compares whole entries, so this matches only a release with an empty path, which the
    // unset slot would have caused.
    EXPECT_EQ(journal.Count("release "), 0);
    EXPECT_LT(at("release UITexture/Start/Panel"), at("StartView.ReturnedToPool"));
    // Textures are released only after the next view has been set up, not at the start of the
    // exit.
    EXPECT_GT(at("release UITexture/Start/Logo"), at("RankingView.Setup(null)"));
}

TEST_F(ViewSwitchTest, AViewOnScreenSitsAtTheOriginUnderTheManager) {
    Begin(0, 0);
    SwitchAndSettle(VI::StartView);
    View* view = ViewManager::GetCurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().Parent(), &viewManager->transform());
    // The builder put the root at (3, 4, 0), so this position must come from the manager.
    EXPECT_EQ(view->transform().LocalPosition(), viewManager->originPos);
    EXPECT_EQ(view->transform().LocalScale(), qv::Vector3::One());  // the template's was 2
    EXPECT_EQ(view->viewID, VI::StartView);
    ASSERT_TRUE(view->container);
    EXPECT_EQ(view->container->gameObject().Name(), "Content");  // added to the child by Setup
}

// With the call in frame n, StartView walks out in n, RankingView is set up in n + 1, and in n + 2
// StartView is returned and RankingView walks in. StartView stays current through n + 1, which is
// why no frame is without a view.
TEST_F(ViewSwitchTest, WalkOutOfZeroStillGivesAFrameBeforeAndAFrameTogether) {
    Begin(0, 0);
    SwitchAndSettle(VI::StartView);
    auto* watch = world.CreateObject("Watch")->AddComponent<ManagerWatch>();
    watch->pool = viewPool;
    // FrameOf gives the first match, so entries from the earlier switch have to go.
    journal.Clear();
    const int called = Frame();
    ViewManager::SwitchView(VI::RankingView);
    EXPECT_EQ(journal.FrameOf("StartView.WalkOut"), called);
    EXPECT_EQ(OutOfPool(viewPool, VI::RankingView), 0);  // not yet created
    Step();
    EXPECT_EQ(journal.FrameOf("RankingView.Setup(null)"), called + 1);
    EXPECT_EQ(OutOfPool(viewPool, VI::StartView), 1);  // both exist in this frame
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::StartView);
    Step();
    EXPECT_EQ(journal.FrameOf("StartView.ReturnedToPool"), called + 2);
    EXPECT_EQ(journal.FrameOf("RankingView.PreWalkIn as RankingView"), called + 2);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::RankingView);
    Step(3);
    EXPECT_EQ(watch->framesBothOut, 1);
    EXPECT_EQ(watch->framesWithoutView, 0);  // never None in the middle of the switch
}

// Frame counts at 64 frames per second. The next view appears after the exit, which takes at least
// one frame. The action follows after one shared frame plus the entrance, again at least one.
// SlideExit: 0.6 s is 38.4 frames, rounded up to 39, and 39 + 1 + 16 = 56. NoWaits: 1 + 1 + 1 = 3.
struct WaitCase {
    const char* name;
    float walkIn;
    float walkOut;
    int framesToNextView;  // from the call to the next view's Setup
    int framesToAction;    // from the call to switchAction
};

class ViewSwitchWaits : public ViewSwitchTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ViewSwitchWaits, TheManagerWaitsWhatTheViewsReturn) {
    // Set before the first step, so that every wait in the test is measured with the same frame
    // length.
    frameSeconds = 1.0f / 64;  // exact in binary, so seconds map to whole frames
    const WaitCase c = GetParam();
    Begin(c.walkIn, c.walkOut);
    SwitchAndSettle(VI::StartView);
    journal.Clear();
    // A negative value marks an action that has not run yet, as frame numbers are not negative.
    int actionFrame = -1;
    const int called = Frame();
    ViewManager::SwitchView(VI::RankingView, [this, &actionFrame] { actionFrame = Frame(); });
    ASSERT_TRUE(StepUntil([&actionFrame] { return actionFrame >= 0; }));
    EXPECT_EQ(journal.FrameOf("RankingView.Setup(null)") - called, c.framesToNextView);
    EXPECT_EQ(actionFrame - called, c.framesToAction);
}

INSTANTIATE_TEST_SUITE_P(Views, ViewSwitchWaits,
                         ::testing::Values(WaitCase{"NoWaits", 0, 0, 1, 3},
                                           WaitCase{"QuarterExit", 0, 0.25f, 16, 18},
                                           WaitCase{"HalfEntrance", 0.5f, 0.25f, 16, 49},
                                           WaitCase{"SlideExit", 0.25f, 0.6f, 39, 56}),
                         [](const auto& info) { return std::string(info.param.name); });

// There is no exit to wait for, so Setup and the whole entrance happen before SwitchView returns.
// No step follows the call, which proves it.
TEST_F(ViewSwitchTest, TheFirstSwitchWalksInWithinTheCall) {
    Begin(0, 0);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::None);
    EXPECT_EQ(ViewManager::GetCurrentView(), nullptr);
    ViewManager::SwitchView(VI::StartView);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::StartView);
    EXPECT_EQ(journal.Names(),
              (std::vector<std::string>{"StartView.Setup(null)", "StartView.PreWalkIn as StartView",
                                        "StartView.SetupBasicComponents", "StartView.WalkedIn",
                                        "StartView.WalkIn"}));
}

// Begin is not used here because it steps once, and the manager would then have started before the
// switch.
TEST_F(ViewSwitchTest, ASwitchBeforeTheManagerStartsStillWorks) {
    AddView(VI::StartView);
    CreateViewManager();
    ViewManager::SwitchView(VI::StartView);  // its Init runs first
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::StartView);
    Step();
    // This pushes StartView only if the manager still knows it as current. Had the start reset it,
    // this would count as a first switch and push nothing.
    SwitchAndSettle(VI::StartView);  // the start does not wipe what the switch set up
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
}

// The exit of 0.5 s lasts about 30 frames at 1/60 s, so ten steps land in the middle of it.
// RankingView would be created only after the exit and therefore never exists, while StartView
// begins its exit anew for ShopView.
TEST_F(ViewSwitchTest, ASwitchDuringTheExitAbandonsTheFirstTarget) {
    Begin(0, 0.5f);
    SwitchAndSettle(VI::StartView);
    journal.Clear();
    int rankingActions = 0;
    int shopActions = 0;
    ViewManager::SwitchView(VI::RankingView, [&rankingActions] { ++rankingActions; });
    Step(10);  // StartView is sliding out
    ViewManager::SwitchView(VI::ShopView, [&shopActions] { ++shopActions; });
    ASSERT_TRUE(StepUntil([&shopActions] { return shopActions > 0; }));
    // Longer than a whole exit, so an abandoned routine that was still running would have created
    // RankingView by now.
    Step(60);
    EXPECT_EQ(rankingActions, 0);
    EXPECT_EQ(shopActions, 1);
    EXPECT_TRUE(journal.Names("RankingView.").empty());   // never created, never shown
    EXPECT_EQ(journal.Count("StartView.PreWalkOut"), 2);  // it walks out again for the new target
    EXPECT_EQ(journal.Count("StartView.ReturnedToPool"), 1);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), VI::ShopView);
}

// Here the abandoned target has already been taken from the pool and set up, unlike in a switch
// during the exit. It must go back without ever walking in, and it must not enter the history,
// since it never became current.
TEST_F(ViewSwitchTest, ASwitchInTheSharedFrameReturnsTheUnshownNextView) {
    Begin(0, 0);
    SwitchAndSettle(VI::StartView);
    int rankingActions = 0;
    ViewManager::SwitchView(VI::RankingView, [&rankingActions] { ++rankingActions; });
    Step();  // RankingView exists now, StartView is still current
    ASSERT_EQ(OutOfPool(viewPool, VI::RankingView), 1);
    // Taken before the next switch, which gives nextView up. The pointer is used below to check
    // where the object was put.
    View* unshown = viewManager->nextView.Get();
    ASSERT_NE(unshown, nullptr);
    ViewManager::SwitchView(VI::ShopView);
    EXPECT_EQ(unshown->transform().LocalPosition(), viewManager->standByPos);  // parked, not over the exit
    ASSERT_TRUE(StepUntil([] { return ViewManager::GetCurrentViewIndex() == VI::ShopView; }));
    Step(5);
    EXPECT_EQ(rankingActions, 0);
    EXPECT_EQ(journal.Count("RankingView.PreWalkIn as RankingView"), 0);
    EXPECT_EQ(journal.Count("RankingView.ReturnedToPool"), 1);
    EXPECT_EQ(OutOfPool(viewPool, VI::RankingView), 0);
    // The view that was left has gone back too, so the abandoned switch leaks neither instance.
    EXPECT_EQ(OutOfPool(viewPool, VI::StartView), 0);
    EXPECT_EQ(ViewManager::stackView, std::vector<VI>{VI::StartView});
}

// RankingView becomes current when its entrance begins, not when it ends. Leaving it during those
// 0.5 s therefore pushes it to the history, although its action is lost.
TEST_F(ViewSwitchTest, ASwitchDuringTheEntranceDropsItsAction) {
    Begin(0.5f, 0);
    SwitchAndSettle(VI::StartView);
    int rankingActions = 0;
    ViewManager::SwitchView(VI::RankingView, [&rankingActions] { ++rankingActions; });
    ASSERT_TRUE(StepUntil([] { return ViewManager::GetCurrentViewIndex() == VI::RankingView; }));
    // Five frames of an entrance of about 30, so the action is still pending.
    Step(5);  // RankingView walks in
    SwitchAndSettle(VI::ShopView);
    EXPECT_EQ(rankingActions, 0);
    EXPECT_EQ(ViewManager::stackView, (std::vector<VI>{VI::StartView, VI::RankingView}));
}

// The action runs once its own switch is complete, so a switch made inside it finds RankingView
// current, walks it out and pushes it. The manager must not clear the new switch's state after
// calling the action.
TEST_F(ViewSwitchTest, AnActionThatSwitchesAgainStartsAFullSwitch) {
    Begin(0, 0);
    SwitchAndSettle(VI::StartView);
    bool atShop = false;
    ViewManager::SwitchView(
        VI::RankingView, [&atShop] { ViewManager::SwitchView(VI::ShopView, [&atShop] { atShop = true; }); });
    ASSERT_TRUE(StepUntil([&atShop] { return atShop; }));
    EXPECT_EQ(journal.Count("RankingView.WalkOut"), 1);
    EXPECT_EQ(ViewManager::stackView, (std::vector<VI>{VI::StartView, VI::RankingView}));
}

TEST_F(ViewSwitchTest, PooledViewsAreSetUpAfreshEachTime) {
    Begin(0, 0);
    SwitchAndSettle(VI::StartView, std::make_shared<TagParams>("one"));
    qv::GameObject* firstObject = &ViewManager::GetCurrentView()->gameObject();
    // Sends StartView back to the pool, so the next switch can take out the same instance again.
    SwitchAndSettle(VI::RankingView);
    SwitchAndSettle(VI::StartView);  // a step back, without parameters
    View* again = ViewManager::GetCurrentView();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->gameObject(), firstObject);  // the same pooled instance
    // The second entry is null and not "one", so parameters do not linger in a pooled view.
    EXPECT_EQ(journal.Names("StartView.Setup("),
              (std::vector<std::string>{"StartView.Setup(one)", "StartView.Setup(null)"}));
    EXPECT_EQ(journal.Count("StartView.PreWalkIn as StartView"), 2);
    EXPECT_EQ(journal.Count("StartView.WalkedIn"), 2);
    EXPECT_EQ(again->transform().LocalPosition(), viewManager->originPos);
}

// Normally a view switched to itself gets a second instance while the first is still out. With a
// cap of one the pool can only hand back the same object, so the manager must not return it
// afterwards as if it were the old view.
TEST_F(ViewSwitchTest, AViewAtItsPoolCapIsReusedForTheSwitchToItself) {
    qv::Resources::RegisterTemplate("View/SettingView", [this](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("SettingView", parent);
        root->AddComponent<ProbeView>(&journal, 0.0f, 0.0f);
        w.CreateObject("Content", &root->transform());
        return root;
    });
    // AddView passes no pool settings, so this template is registered by hand to give it the cap.
    ASSERT_TRUE(viewPool->AddTemplate("SettingView", "View/SettingView", qv::PoolSettings{0, 1}));
    Begin(0, 0);
    SwitchAndSettle(VI::SettingView);
    View* only = ViewManager::GetCurrentView();
    SwitchAndSettle(VI::SettingView);
    // A few more frames, in case a late return to the pool would still take the view off the
    // screen.
    Step(3);
    EXPECT_EQ(ViewManager::GetCurrentView(), only);  // taken back at the cap and set up again
    EXPECT_TRUE(only->gameObject().ActiveInHierarchy());
    EXPECT_EQ(OutOfPool(viewPool, VI::SettingView), 1);
    EXPECT_EQ(journal.Count("SettingView.Setup(null)"), 2);
    EXPECT_EQ(journal.Count("SettingView.WalkedIn"), 2);
}

// Called once with no current view, which must do nothing, and once with StartView on screen. A
// count of one shows that the earlier call was not kept for later.
TEST_F(ViewSwitchTest, RefreshViewReachesTheCurrentViewOnly) {
    Begin(0, 0);
    ViewManager::RefreshView();  // no view yet: nothing
    SwitchAndSettle(VI::StartView);
    ViewManager::RefreshView();
    EXPECT_EQ(journal.Count("StartView.Refresh"), 1);
    EXPECT_EQ(journal.Names("RankingView.").size(), 0u);
}

}  // namespace
