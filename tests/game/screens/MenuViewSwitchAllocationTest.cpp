// A switch between two menu screens reuses pooled views: once each has been
// shown, going back and forth allocates nothing, every frame of the
// switches included.
#include <gtest/gtest.h>

#include "content/sounds/SoundBank.h"
#include "engine/render/Texture.h"
#include "game/base/AssetPreparation.h"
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

struct ScreenPair {
    const char* name;
    ViewIndex first, second;
};

class MenuViewSwitch : public ::testing::TestWithParam<ScreenPair> {};

TEST_P(MenuViewSwitch, GoingBackAndForthBetweenTwoScreensAllocatesNothingAfterTheFirstTime) {
    const ScreenPair& pair = GetParam();
    MenuLaunch game;
    ASSERT_TRUE(game.RunToStartScreen());
    game.Shell().AnimationWalkIn();
    // First time round: views come out of the pool, first frames set up.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(SwitchAndSettle(game, pair.first));
        ASSERT_TRUE(SwitchAndSettle(game, pair.second));
    }
    // The pictures and sounds still being made in the background are not the
    // switch's cost: let them all come in first. The workers keep their own
    // pace, not the frames' (a busy machine may need more frames than any
    // count), so each frame first waits for them.
    ASSERT_TRUE(game.runtime.RunUntil(
        [] {
            qv::Textures::FinishAll();
            content::SoundBank::Entries();
            return AssetPreparation::TakeInFinished() >= 1.0f;
        },
        60));
    ViewManager::stackView.reserve(16);
    const qv::GameObject* secondView = &ViewManager::GetCurrentView()->gameObject();

    qv::test::AllocationCounter counter;
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(SwitchAndSettle(game, pair.first));
        ASSERT_TRUE(SwitchAndSettle(game, pair.second));
    }
    EXPECT_EQ(counter.Count(), 0u);
    // The same pooled instance came back every time.
    EXPECT_EQ(&ViewManager::GetCurrentView()->gameObject(), secondView);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuViewSwitch,
                         ::testing::Values(ScreenPair{"StartAndEmpty", ViewIndex::EmptyView, ViewIndex::StartView},
                                           ScreenPair{"ShipsAndItems", ViewIndex::SelectShipView,
                                                      ViewIndex::SelectItemView}),
                         [](const ::testing::TestParamInfo<ScreenPair>& info) { return info.param.name; });

}  // namespace
