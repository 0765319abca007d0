// A switch between two menu screens reuses pooled views: once each has been
// shown, going back and forth allocates nothing, every frame of the
// switches included.
#include <gtest/gtest.h>

#include "tests/game/screens/MenuTestKit.h"
#include "tests/support/AllocationCounter.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {

bool SwitchAndSettle(MenuLaunch& game, ViewIndex to) {
    bool arrived = false;
    ViewManager::SwitchView(to, [&arrived] { arrived = true; });
    return game.runtime.RunUntil([&arrived] { return arrived; }, 300);
}

TEST(MenuViewSwitch, GoingBackAndForthBetweenTwoScreensAllocatesNothingAfterTheFirstTime) {
    MenuLaunch game;
    ASSERT_TRUE(game.RunToStartScreen());
    game.Shell().AnimationWalkIn();
    // First time round: views come out of the pool, first frames set up.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SwitchAndSettle(game, ViewIndex::EmptyView));
        ASSERT_TRUE(SwitchAndSettle(game, ViewIndex::StartView));
    }
    ViewManager::stackView.reserve(16);
    const qv::GameObject* startView = &ViewManager::GetCurrentView()->gameObject();

    qv::test::AllocationCounter counter;
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(SwitchAndSettle(game, ViewIndex::EmptyView));
        ASSERT_TRUE(SwitchAndSettle(game, ViewIndex::StartView));
    }
    EXPECT_EQ(counter.Count(), 0u);
    // The same pooled instance came back every time.
    EXPECT_EQ(&ViewManager::GetCurrentView()->gameObject(), startView);
}

}  // namespace
