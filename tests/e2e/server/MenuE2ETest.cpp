// The menus' way to a battle and back, through the real binary and the real
// server: start screen, ship selection, a ship bought with crystals (the
// server has it), selected, two items bought, the battle flown by the bot,
// the result, the menu again with the new best score and crystals on the
// server; the device back key opens the exit prompt on every screen and the
// shell's back button walks the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/CurlTransport.h"
#include "tests/support/AutomationClient.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;
using qv::test::AutomationClient;
using qv::test::ServerProcess;

constexpr const char* VIEWS = "UIRoot/ViewManager/";
constexpr const char* BACK_BUTTON = "UIRoot/MainUI/Content/Top/TopBar/backBtn";
const std::string CARDS = std::string(VIEWS) + "SelectShipView/Content/coverPanel/CoverFlow/SelecShipItem";
const std::string ITEMS = std::string(VIEWS) + "SelectItemView/Content/centerOb/Layout/Item";

class Game {
public:
    Game(const std::filesystem::path& data, const ServerProcess& server)
        : client(QUELVAR_BINARY, {"--data-dir", data.string(), "--set", "apiBaseUrl=" + server.BaseUrl(), "--autoplay",
                                  "--seed", "5", "--width", "1080", "--height", "1920", "--set",
                                  "adsInterstitialSeconds=0.5"}) {}

    json Send(const json& command) { return client.Send(command); }
    json State() { return client.Send({{"cmd", "state"}})["state"]; }
    void Step(int frames) { client.Send({{"cmd", "step"}, {"frames", frames}}); }
    // Steps ten frames at a time until `done` holds for the state (at most maxFrames).
    json StepUntil(const std::function<bool(const json&)>& done, int maxFrames = 3000) {
        json state;
        for (int frames = 0; frames <= maxFrames; frames += 10) {
            state = State();
            if (state.is_null() || done(state)) return state;
            Step(10);
        }
        return state;
    }
    bool Tap(const std::string& path) {
        json reply = client.Send({{"cmd", "tap"}, {"path", path}});
        Step(3);
        return reply.value("ok", false);
    }
    // The first node of the tree whose path ends with `suffix`.
    json Node(const std::string& suffix) {
        json tree = client.Send({{"cmd", "tree"}});
        for (const json& node : tree["nodes"]) {
            const std::string path = node["path"];
            if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return node;
            }
        }
        return nullptr;
    }
    bool TapNode(const std::string& suffix) {
        json node = Node(suffix);
        return !node.is_null() && Tap(node["path"]);
    }
    bool Quiet(const json& s) { return s["network"]["requestsInFlight"] == 0; }
    int Quit() { return client.Quit(); }

    AutomationClient client;
};

// The device back key opens the exit prompt over any screen; resuming closes it.
void ExpectBackKeyOpensTheExitPrompt(Game& game, const std::string& view) {
    SCOPED_TRACE(view);
    game.Send({{"cmd", "back"}});
    game.Step(5);
    json state = game.State();
    EXPECT_EQ(state["view"], view);
    ASSERT_EQ(state["dialogs"], json::array({"BackOptionDialog"})) << state.dump();
    ASSERT_TRUE(game.TapNode("BackOptionDialog/Content/Layout/resumeBtn"));
    game.Step(5);
    EXPECT_EQ(game.State()["dialogs"], json::array());
}

json RankingEntry(const ServerProcess& server, int64_t uuid, const std::string& endpoint) {
    qv::CurlTransport transport;
    qv::HttpRequestSpec spec;
    spec.method = "POST";
    spec.url = server.BaseUrl() + endpoint;
    spec.body = "uuid=" + std::to_string(uuid);
    spec.contentType = "application/x-www-form-urlencoded";
    spec.timeoutMs = 10000;
    const qv::TransferId id = transport.Start(spec);
    while (transport.Result(id)->status == qv::TransferStatus::InFlight) transport.Poll();
    const qv::HttpResult& result = *transport.Result(id);
    if (result.status != qv::TransferStatus::Completed) return nullptr;
    json reply = json::parse(result.body, nullptr, false);
    if (!reply.is_object()) return nullptr;
    for (const json& entry : reply.value("rankingData", json::array())) {
        if (entry.value("uuid", int64_t{0}) == uuid) return entry;
    }
    return nullptr;
}

bool Has(const json& list, int value) {
    return list.is_array() && std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

TEST(MenuE2E, FromTheStartScreenThroughAPurchaseAndABotBattleBackToTheMenu) {
    qv::test::TempFolder gameData("quelvar-menu-e2e-game"), serverData("quelvar-menu-e2e-server");
    ServerProcess server(QUELVAR_SERVER_BINARY, {"--database", (serverData.Path() / "server.sqlite").string()},
                         serverData.Path());
    ASSERT_TRUE(server.WaitUntilListening()) << server.Log();
    Game game(gameData.Path(), server);
    ASSERT_TRUE(game.client.Running());

    // Signed in on the start screen.
    json state = game.StepUntil([&](const json& s) {
        return s.value("view", "") == "StartView" && s["profile"].value("uuid", int64_t{0}) != 0 && game.Quiet(s);
    });
    ASSERT_EQ(state["view"], "StartView") << state.dump();
    const int64_t uuid = state["profile"]["uuid"];
    ExpectBackKeyOpensTheExitPrompt(game, "StartView");

    // Ship selection; enough crystals for ship 2 exactly, told to the server.
    ASSERT_TRUE(game.Tap(std::string(VIEWS) + "StartView/Content/startBtn"));
    state = game.StepUntil([](const json& s) { return s["view"] == "SelectShipView"; });
    ASSERT_EQ(state["view"], "SelectShipView");
    game.Step(60);
    ExpectBackKeyOpensTheExitPrompt(game, "SelectShipView");
    const int start = state["profile"]["crystals"];
    ASSERT_TRUE(game.Send({{"cmd", "game"}, {"action", "addCrystal"}, {"amount", 12000 - start}, {"sync", true}})["ok"]);
    state = game.StepUntil([&](const json& s) { return game.Quiet(s); });
    ASSERT_EQ(state["profile"]["crystals"], 12000);

    // Two cards to the left: ship 2 in the middle, its price on the button.
    json card = game.Node(CARDS + "0/bgSprite");
    ASSERT_FALSE(card.is_null());
    const double cardWidth = card["rect"]["w"].get<double>() * 300.0 / 260.0;  // one cell: the card and its gap
    ASSERT_TRUE(game.Send({{"cmd", "drag"}, {"x", card["rect"]["x"].get<double>() + card["rect"]["w"].get<double>() / 2},
                           {"y", card["rect"]["y"].get<double>() + card["rect"]["h"].get<double>() / 2},
                           {"dx", -2 * cardWidth}, {"dy", 0}})["ok"]);
    game.Step(30);
    EXPECT_EQ(game.Node(CARDS + "2/btnButton/Label")["text"], "12k Crystals");
    ASSERT_TRUE(game.Tap(CARDS + "2/btnButton"));
    ASSERT_EQ(game.State()["dialogs"], json::array({"NotifyPurchaseDialog"}));
    ASSERT_TRUE(game.TapNode("NotifyPurchaseDialog/Content/Layout/okBtn"));
    state = game.StepUntil([&](const json& s) { return game.Quiet(s); });
    EXPECT_EQ(state["profile"]["crystals"], 0) << "the balance falls by the price";
    EXPECT_TRUE(Has(state["profile"]["ships"], 2)) << state.dump();
    ASSERT_EQ(state["dialogs"], json::array({"NotifyDialog"}));
    ASSERT_TRUE(game.TapNode("NotifyDialog/Content/Layout/okBtn"));
    game.Step(5);
    EXPECT_EQ(game.Node(CARDS + "2/btnButton/Label")["text"], "Select");
    json ranked = RankingEntry(server, uuid, "GetTopCrystal");
    ASSERT_FALSE(ranked.is_null()) << server.Log();
    EXPECT_EQ(ranked["crystal"], 0);
    EXPECT_TRUE(Has(ranked["ships"], 2)) << ranked.dump();

    // Select it: the item screen. The shell's back button goes back to ship selection.
    ASSERT_TRUE(game.Tap(CARDS + "2/btnButton"));
    state = game.StepUntil([](const json& s) { return s["view"] == "SelectItemView"; });
    ASSERT_EQ(state["view"], "SelectItemView");
    EXPECT_EQ(state["currentShipID"], 2);
    game.Step(40);
    ExpectBackKeyOpensTheExitPrompt(game, "SelectItemView");
    ASSERT_TRUE(game.Tap(BACK_BUTTON));
    state = game.StepUntil([](const json& s) { return s["view"] == "SelectShipView"; });
    ASSERT_EQ(state["view"], "SelectShipView");
    game.Step(30);
    ASSERT_TRUE(game.Tap(CARDS + "2/btnButton"));
    state = game.StepUntil([](const json& s) { return s["view"] == "SelectItemView"; });
    game.Step(40);

    // Two items: shield and bomb, 1500 crystals each.
    ASSERT_TRUE(game.Send({{"cmd", "game"}, {"action", "addCrystal"}, {"amount", 3000}, {"sync", true}})["ok"]);
    game.StepUntil([&](const json& s) { return game.Quiet(s); });
    ASSERT_TRUE(game.Tap(ITEMS + "3"));
    ASSERT_TRUE(game.Tap(ITEMS + "2"));
    EXPECT_EQ(game.State()["profile"]["crystals"], 0);
    EXPECT_EQ(game.Node(ITEMS + "3")["sprite"], "Highlight-bar");

    // Start: the battle loads behind the loading picture; an interstitial may follow.
    ASSERT_TRUE(game.Tap(std::string(VIEWS) + "SelectItemView/Content/Bottom/startBtn"));
    state = game.StepUntil([&](const json& s) {
        if (s["battle"].is_object() && s["battle"].value("running", false)) return true;
        // The game's time stands still under the advertisement until it is closed.
        json close = game.Node("AdOverlay/Close");
        if (!close.is_null() && close.value("active", false)) game.Tap(close["path"]);
        return false;
    }, 1800);
    ASSERT_TRUE(state["battle"].is_object()) << state.dump();
    EXPECT_EQ(state["battle"]["ship"], "Corsair");
    EXPECT_EQ(state["battle"]["shields"], 2) << "the bought shield";
    // The bot flies until it has scored, then the ship is worn down.
    state = game.StepUntil([](const json& s) { return s["battle"].is_object() && s["battle"].value("score", 0) > 0; },
                           3600);
    const int score = state["battle"].value("score", 0);
    ASSERT_GT(score, 0) << state.dump();
    state = game.StepUntil([&](const json& s) {
        if (!s["battle"].is_object()) return true;
        const json dialog = s["battle"]["dialog"];
        if (dialog == "ReviveDialog" || dialog == "VictoryDialog") return true;
        game.Send({{"cmd", "game"}, {"action", "hitShip"}, {"amount", 1000}});
        return false;
    }, 1200);
    ASSERT_TRUE(state["battle"].is_object());
    // The revive offer counts down and goes; the result follows.
    state = game.StepUntil([](const json& s) { return s["battle"].is_object() && s["battle"]["dialog"] == "VictoryDialog"; },
                           1200);
    ASSERT_EQ(state["battle"]["dialog"], "VictoryDialog") << state.dump();
    const int best = state["profile"]["bestScore"];
    EXPECT_GE(best, score);
    // The result's OK leads back to the menu (once any advertisement over it is closed).
    state = game.StepUntil([&](const json& s) {
        if (s["scene"] == "MainMenu") return game.Quiet(s);
        json close = game.Node("AdOverlay/Close");
        if (!close.is_null() && close.value("active", false)) {
            game.Tap(close["path"]);
        } else if (s["dialogs"] == json::array({"VictoryDialog"})) {
            game.TapNode("VictoryDialog/Content/Layout/okBtn");
        }
        return false;
    }, 1800);
    ASSERT_EQ(state["scene"], "MainMenu") << state.dump();
    EXPECT_EQ(state["view"], "StartView") << "the rankings, where a battle's end leads, are still to come";
    const int crystals = state["profile"]["crystals"];
    EXPECT_EQ(state["profile"]["bestScore"], best);
    // On to ship selection: the shell shows the crystals the battle brought.
    ASSERT_TRUE(game.Tap(std::string(VIEWS) + "StartView/Content/startBtn"));
    game.StepUntil([](const json& s) { return s["view"] == "SelectShipView"; });
    game.Step(90);  // the counter counts to its value
    EXPECT_EQ(game.Node("MainUI/Content/Top/TopBar/CrystalNumb")["text"], std::to_string(crystals));
    ranked = RankingEntry(server, uuid, "GetTopCrystal");
    ASSERT_FALSE(ranked.is_null());
    EXPECT_EQ(ranked["bestScore"], best);
    EXPECT_EQ(ranked["crystal"], crystals);
    EXPECT_EQ(game.Quit(), 0);
}
