// The way back from ship selection, the item screen and the settings: the
// device back key opens the exit prompt over each of them, and the menu
// shell's back button walks the history the way the player came.
#include <string>

#include "game/screens/SelectShipView.h"
#include "tests/game/screens/MenuScreensKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {
constexpr const char* SHELL_BACK = "UIRoot/MainUI/Content/Top/TopBar/backBtn";

// Start screen -> ship selection -> (ship 1 selected) item screen -> settings, as far as `last`.
bool WalkTo(MenuGame& game, ViewIndex last) {
    if (!game.OpenShipSelection()) return false;
    if (last == ViewIndex::SelectShipView) return true;
    SelectShipView* ships = game.Current<SelectShipView>();
    const float card = ships->coverFlowTable->cellWidth * game.PixelsPerUnit();
    if (!game.Drag("SelectShipView/Content/coverPanel/CoverFlow/SelecShipItem0/bgSprite", {-card, 0})) return false;
    game.Step(10);
    if (!game.Tap("SelectShipView/Content/coverPanel/CoverFlow/SelecShipItem1/btnButton")) return false;
    if (!game.ReachView(ViewIndex::SelectItemView)) return false;
    if (last == ViewIndex::SelectItemView) return true;
    game.Step(40);
    return game.Tap("UIRoot/MainUI/Content/Top/TopBar/settingBtn") && game.ReachView(ViewIndex::SettingView);
}
}  // namespace

TEST(SelectScreensBack, TheBackKeyOpensTheExitPromptOverEachScreen) {
    for (ViewIndex screen : {ViewIndex::SelectShipView, ViewIndex::SelectItemView, ViewIndex::SettingView}) {
        SCOPED_TRACE(ViewIndexName(screen));
        MenuGame game;
        ASSERT_TRUE(WalkTo(game, screen));
        game.runtime.PressBack();
        game.Step(3);
        EXPECT_EQ(game.Dialogs(), std::vector<std::string>{"BackOptionDialog"});
        EXPECT_EQ(game.View(), screen) << "the screen stays under the prompt";
    }
}

TEST(SelectScreensBack, TheShellsBackButtonReturnsTheWayThePlayerCame) {
    struct Case {
        ViewIndex from, to;
    } cases[] = {
        {ViewIndex::SettingView, ViewIndex::SelectItemView},
        {ViewIndex::SelectItemView, ViewIndex::SelectShipView},
        // The start button put the rankings under ship selection.
        {ViewIndex::SelectShipView, ViewIndex::RankingView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ViewIndexName(c.from));
        MenuGame game;
        ASSERT_TRUE(WalkTo(game, c.from));
        game.Step(40);
        ASSERT_TRUE(game.Tap(SHELL_BACK));
        game.Step(60);
        ViewManager* manager = ViewManager::FindInstance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->currentViewIndex, c.to);
    }
}
