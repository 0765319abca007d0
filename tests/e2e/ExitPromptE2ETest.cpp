// The real binary on its start screen: the back key opens the exit prompt,
// which pauses the game; resume closes it, and exit ends the run by itself
// (saving the profile on the way out).
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/AutomationClient.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;

constexpr const char* PROMPT = "UIRoot/DialogManager/BackOptionDialog/Content/Layout/";

json Dialogs(qv::test::AutomationClient& game) { return game.Send({{"cmd", "state"}})["state"]["dialogs"]; }
}  // namespace

TEST(ExitPromptE2E, TheBackKeyOnTheStartScreenAsksBeforeTheGameEnds) {
    signal(SIGPIPE, SIG_IGN);  // the game closes its end of the pipe when it exits
    qv::test::TempFolder data;
    qv::test::AutomationClient game(QUELVAR_BINARY, {"--data-dir", data.Path().string(), "--width", "1080",
                                                     "--height", "1920"});
    ASSERT_TRUE(game.Running());
    ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 30}})["ok"]);
    ASSERT_EQ(game.Send({{"cmd", "state"}})["state"]["view"], "StartView");

    ASSERT_TRUE(game.Send({{"cmd", "back"}})["ok"]);
    EXPECT_EQ(Dialogs(game), json::array({"BackOptionDialog"}));
    ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", std::string(PROMPT) + "resumeBtn"}})["ok"]);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(Dialogs(game), json::array());
    EXPECT_EQ(game.Send({{"cmd", "state"}})["state"]["view"], "StartView");

    ASSERT_TRUE(game.Send({{"cmd", "back"}})["ok"]);
    EXPECT_EQ(Dialogs(game), json::array({"BackOptionDialog"}));
    game.Send({{"cmd", "tap"}, {"path", std::string(PROMPT) + "exitBtn"}});
    EXPECT_EQ(game.Quit(), 0);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.secure"));
}
