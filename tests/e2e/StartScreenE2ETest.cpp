// The game itself, end to end: the real binary boots headless to the start
// screen, the tree dump shows it, the start button is pressed, and the
// profile it made is on disk after quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/AutomationClient.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;

const json* FindNode(const json& tree, const std::string& path) {
    for (const json& node : tree["nodes"]) {
        if (node["path"] == path) return &node;
    }
    return nullptr;
}

constexpr const char* START_BUTTON = "UIRoot/ViewManager/StartView/Content/startBtn";
}  // namespace

TEST(StartScreenE2E, BootsToTheStartScreenAndItsButtonLeavesIt) {
    qv::test::TempFolder data;
    qv::test::AutomationClient game(QUELVAR_BINARY, {"--data-dir", data.Path().string(), "--width", "1080",
                                                     "--height", "1920"});
    ASSERT_TRUE(game.Running());
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 30}})["ok"]);

    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["state"]["scene"], "MainMenu");
    EXPECT_EQ(state["state"]["view"], "StartView");
    EXPECT_EQ(state["state"]["startupFailed"], false);

    json tree = game.Send({{"cmd", "tree"}});
    const json* button = FindNode(tree, START_BUTTON);
    ASSERT_NE(button, nullptr) << tree.dump();
    EXPECT_TRUE((*button)["active"]);
    EXPECT_EQ((*button)["type"], "UIButton");
    // A new player's language comes from the device (English here): the caption is localised.
    const json* caption = FindNode(tree, std::string(START_BUTTON) + "/Label");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ((*caption)["text"], "Start");
    const json* title = FindNode(tree, "UIRoot/ViewManager/StartView/Content/gameName/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], "QUELVAR");

    // The button goes on to ship selection.
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", START_BUTTON}})["ok"]);
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 60}})["ok"]);
    EXPECT_EQ(game.Send({{"cmd", "state"}})["state"]["view"], "SelectShipView");

    EXPECT_EQ(game.Quit(), 0);
    // Quitting saved the encrypted store with the new profile in it.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.secure"));
}

TEST(StartScreenE2E, AMissingTableEndsTheRunWithAnError) {
    qv::test::TempFolder data, empty;
    qv::test::AutomationClient game(QUELVAR_BINARY, {"--data-dir", data.Path().string(), "--set",
                                                     "assetsDir=" + empty.Path().string()});
    ASSERT_TRUE(game.Running());
    game.Send({{"cmd", "step"}, {"frames", 10}});
    json state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["state"]["scene"], "Boot");
    EXPECT_EQ(state["state"]["startupFailed"], true);
    EXPECT_EQ(game.Quit(), 0);
}
