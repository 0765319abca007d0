// A battle through the real binary: started from the command line with two
// support items, its figures in the automation state, the pause button
// freezing it and resume letting it go on, and the bot flying one to its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/AutomationClient.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;

// Each test starts its own game process on a fresh data folder and drives it with JSON commands
// through one AutomationClient. Input is followed by a "step" of some frames, and the outcome is
// then read from a new "state" reply. ASSERT guards the points the rest of a test depends on,
// while EXPECT lets the remaining figures be reported too.
constexpr const char* PAUSE = "UIRoot/ViewManager/InGameView/Content/Layout/Top/btnPause";
constexpr const char* RESUME = "UIRoot/DialogManager/PauseDialog/Content/Layout/resumetn";
constexpr const char* CLOSE_AD = "UIRoot/AdOverlay/Close";

// Each call asks the game again, so a json kept from an earlier call is a snapshot that later
// frames don't change. With no battle in the state the result is null, hence the is_object()
// checks.
json Battle(qv::test::AutomationClient& game) { return game.Send({{"cmd", "state"}})["state"]["battle"]; }
}  // namespace

TEST(BattleE2E, AQuickBattleReportsItsFiguresAndPausesOnItsButton) {
    // Declared before the client, so it is destroyed after it and outlives the game's session.
    qv::test::TempFolder data;
    qv::test::AutomationClient game(QUELVAR_BINARY, {"--data-dir", data.Path().string(), "--battle", "2", "--items",
                                                     "shield,bomb", "--seed", "11", "--set",
                                                     "adsInterstitialSeconds=0.5"});
    ASSERT_TRUE(game.Running());
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 600}})["ok"]);
    json battle = Battle(game);
    ASSERT_TRUE(battle.is_object()) << battle.dump();
    EXPECT_EQ(battle["ship"], "Corsair");
    EXPECT_EQ(battle["running"], true);
    EXPECT_EQ(battle["shields"], 2);
    EXPECT_EQ(battle["bombs"], 4);
    EXPECT_EQ(battle["hpMax"], 165);
    EXPECT_GT(battle["playerBullets"].get<int>(), 0) << "the ship fires by itself";
    EXPECT_GE(battle["wavesSpawned"].get<int>(), 1);

    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", PAUSE}})["ok"]);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    battle = Battle(game);
    EXPECT_EQ(battle["dialog"], "PauseDialog");
    // Read once the dialog is known to be open, so both scores compared fall inside the pause, 120
    // frames apart.
    const int score = battle["score"];
    game.Send({{"cmd", "step"}, {"frames", 120}});
    EXPECT_EQ(Battle(game)["score"], score) << "nothing moves while paused";
    // The pause shows an interstitial over the dialog; it closes first.
    json closed = game.Send({{"cmd", "tap"}, {"path", CLOSE_AD}});
    ASSERT_TRUE(closed["ok"]) << closed.dump();
    game.Send({{"cmd", "step"}, {"frames", 2}});
    json resumed = game.Send({{"cmd", "tap"}, {"path", RESUME}});
    ASSERT_TRUE(resumed["ok"]) << resumed.dump();
    game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_TRUE(Battle(game)["dialog"].is_null());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(BattleE2E, OneChosenWeaponAtAChosenLevelIsTheShipsOnlyWeapon) {
    qv::test::TempFolder data;
    qv::test::AutomationClient game(QUELVAR_BINARY, {"--data-dir", data.Path().string(), "--battle", "4", "--weapon",
                                                     "21", "--level", "3", "--seed", "5"});
    ASSERT_TRUE(game.Running());
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 300}})["ok"]);
    const json battle = Battle(game);
    ASSERT_TRUE(battle.is_object()) << battle.dump();
    EXPECT_EQ(battle["ship"], "Striker");
    // The whole array is compared, so a second weapon left in the list or a different value in one
    // field fails the test.
    EXPECT_EQ(battle["weapons"], json::parse(R"([{"id":21,"name":"PairMissileLauncher","full":true}])"))
        << "in place of the Striker's own two, raised to its top level";
    EXPECT_GT(battle["playerBullets"].get<int>(), 0) << "missiles in flight";
    EXPECT_EQ(game.Quit(), 0);
}
