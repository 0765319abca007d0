// The quelvar binary's command line: bad flags and values exit 2 with CLI11's
// message, --version and --help succeed, and a first launch takes its
// language from the locale.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/AutomationClient.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;

// The flag tests go through RunQuelvar, which has the shell run the binary to its end and hands
// back its exit code and both output streams as an Outcome. The locale test instead keeps a live
// AutomationClient session, because it needs the running game's UI tree. It sets the locale in
// this process's own environment, which the game inherits at launch.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// A file that can't be opened gives an empty string, not an error.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the binary headless with these arguments (shell-quoted by the caller).
Outcome RunQuelvar(const std::string& args) {
    qv::test::TempFolder folder;
    const auto out = folder.Path() / "out", err = folder.Path() / "err";
    // The arguments stay unquoted so that the shell splits them: "--battle 1 --weapon 0" arrives
    // as four words. One frame bounds a run whose flags are accepted, and the empty stdin keeps it
    // from waiting for input.
    const std::string command = std::string(QUELVAR_BINARY) + " --headless --frames 1 --data-dir '" +
                                (folder.Path() / "data").string() + "' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    Outcome o;
    // system() returns an encoded wait status, and WEXITSTATUS means something only after a normal
    // exit; any other ending becomes -1, which matches no expected code.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Slurp(out);
    o.err = Slurp(err);
    return o;
}

TEST(CommandLineE2E, EveryBadFlagOrValueExitsTwoWithTheParsersMessage) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"--no-such-flag", "The following argument was not expected: --no-such-flag"},
        {"--frames -5", "--frames"},
        {"--frames lots", "--frames"},
        {"--width 10", "--width"},
        {"--demo nothing", "--demo"},
        {"--seed", "--seed"},
        {"extra", "extra"},
        {"--weapon 21", "--weapon requires --battle"},
        {"--battle 1 --weapon 0", "--weapon"},
        {"--battle 1 --weapon 999", "--weapon: 999 is not a weapon of the player bullet table"},
        {"--battle 1 --weapon 21 --level 0", "--level"},
        {"--battle 1 --level 2", "--level requires --weapon"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunQuelvar(c.args);
        EXPECT_EQ(o.code, 2) << c.args << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << "\n" << o.err;
        // ESC [ opens a terminal colour sequence, and stderr is redirected here.
        EXPECT_EQ(o.err.find("\033["), std::string::npos) << "colour codes in a pipe";
    }
}

TEST(CommandLineE2E, VersionAndHelpSucceedAndSayWhatTheGameDoes) {
    const Outcome version = RunQuelvar("--version");
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(version.out.rfind("quelvar ", 0), 0u) << version.out;
    const Outcome help = RunQuelvar("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* words : {"letterboxed", "F11", "gamepad", "--fullscreen", "--version", "--headless"})
        EXPECT_NE(help.out.find(words), std::string::npos) << words;
}

TEST(CommandLineE2E, AFirstLaunchTakesItsLanguageFromTheLocale) {
    struct Case {
        const char* locale;
        const char* startCaption;  // the START text of the localisation table
    } cases[] = {{"fr_FR.UTF-8", "Jouer"}, {"th_TH.UTF-8", "\u0E40\u0E23\u0E34\u0E48\u0E21"}, {"C", "Start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // These three take precedence over LANG, so a value left from the developer's own session
        // could decide the language instead.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANGUAGE");
        // Must come before the client is built; the final 1 overwrites the previous round's
        // locale.
        setenv("LANG", c.locale, 1);
        // A new folder each round keeps every launch a first one, with no language saved by the
        // round before.
        qv::test::TempFolder data;
        qv::test::AutomationClient game(QUELVAR_BINARY, {"--data-dir", data.Path().string()});
        ASSERT_TRUE(game.Running());
        ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 30}})["ok"]);
        const json tree = game.Send({{"cmd", "tree"}});
        // Stays empty if the label isn't in the tree, and the comparison then fails.
        std::string caption;
        for (const json& node : tree["nodes"]) {
            if (node["path"] == "UIRoot/ViewManager/StartView/Content/startBtn/Label") caption = node["text"];
        }
        EXPECT_EQ(caption, c.startCaption);
        EXPECT_EQ(game.Quit(), 0);
    }
    unsetenv("LANG");
}

}  // namespace
