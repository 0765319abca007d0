// Whatever a driver writes, the session answers every line with exactly one
// well-formed reply and acts only on commands whose members have the right
// type and range.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/headless/AutomationSession.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using nlohmann::json;

namespace {

struct AutomationInput : ::testing::Test {
    test::TempFolder data;
    World world;
    // Members are built in the order they are declared: the runtime needs the folder's path and
    // the world, and the session needs the runtime and the hooks. Reordering them would use
    // members before they exist.
    HeadlessRuntime runtime{world, {.dataFolder = data.Path()}};
    // Read through this each time the state hook runs, so a test can switch the failure on and off
    // after the session has been built.
    bool stateThrows = false;
    AutomationHooks hooks{.tree = {},
                          .locate = {},
                          .screenshot = {},
                          .state = [this] {
                              if (stateThrows) throw std::runtime_error("state is not ready");
                              return json{{"view", "StartView"}};
                          },
                          .game = {}};
    AutomationSession session{runtime, hooks};
    // A destructor's body runs before the members are destroyed, so the path overrides are dropped
    // while the temporary folder still exists.
    ~AutomationInput() override { Paths::ResetOverrides(); }

    // The reply must be one line of JSON, whatever the input was.
    json Send(const std::string& line) {
        const std::string reply = session.Handle(line);
        EXPECT_EQ(reply.find('\n'), std::string::npos);
        // With exceptions off, a malformed reply becomes a discarded value, and the check below
        // can show the raw text instead of the test ending in a throw.
        json parsed = json::parse(reply, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << reply;
        return parsed;
    }
};

TEST_F(AutomationInput, NumbersOfTheWrongTypeOrRangeAreRefusedAndNothingRuns) {
    // Several values would look harmless after a careless conversion: 4294967297 is 2^32 + 1 and
    // would shrink to 1 in 32 bits, 18446744073709551615 would turn into -1 as a signed number,
    // and 1e39 is beyond the largest float, about 3.4e38.
    const char* lines[] = {
        R"({"cmd":"step","frames":2.9})",
        R"({"cmd":"step","frames":true})",
        R"({"cmd":"step","frames":"3"})",
        R"({"cmd":"step","frames":null})",
        R"({"cmd":"step","frames":4294967297})",
        R"({"cmd":"step","frames":18446744073709551615})",
        R"({"cmd":"step","frames":-1})",
        R"({"cmd":"step","frames":100001})",
        R"({"cmd":"tap","x":1e39,"y":5})",
        R"({"cmd":"tap","x":5,"y":-1e39})",
        R"({"cmd":"tap","x":5,"y":"5"})",
        R"({"cmd":"tap","x":true,"y":5})",
        R"({"cmd":"tap","x":5})",
        R"({"cmd":"drag","x":5,"y":5,"dx":1e39})",
        R"({"cmd":"drag","x":5,"y":5,"dy":false})",
        R"({"cmd":"tap","path":7})",
        R"({"cmd":"network","on":1})",
        R"({"cmd":"screenshot","file":["a"]})",
    };
    for (const char* line : lines) {
        json reply = Send(line);
        EXPECT_EQ(reply["ok"], false) << line;
        EXPECT_TRUE(reply["error"].is_string()) << line;
        // All lines go to the same session, so a frame run by any of them would show in its own
        // reply and in every later one.
        EXPECT_EQ(reply["frame"], 0) << line << ": a refused command ran frames";
    }
}

TEST_F(AutomationInput, NumbersAtTheEdgesOfTheirRangesAreAccepted) {
    EXPECT_EQ(Send(R"({"cmd":"step","frames":0})")["ok"], true);
    // The count is still exactly 2 after the earlier request for 0 frames, which was accepted but
    // ran none.
    EXPECT_EQ(Send(R"({"cmd":"step","frames":2})")["frame"], 2);
    EXPECT_EQ(Send(R"({"cmd":"step","frames":2.0e0})")["ok"], false);  // a float, even a whole one
    json tap = Send(R"({"cmd":"tap","x":-1000000,"y":12.5})");
    EXPECT_EQ(tap["ok"], true);
    EXPECT_EQ(tap["x"], -1000000.0);
    EXPECT_EQ(tap["y"], 12.5);
}

TEST_F(AutomationInput, BytesThatAreNotUtf8GetAReplyWithReplacementCharacters) {
    // Strings rather than char pointers, because the last line contains a zero byte; its length of
    // 12 is given so that the text is not cut there.
    const std::string lines[] = {
        "\xc3\xa9",                     // a letter outside ASCII, not JSON
        "\xff",                         // never valid in UTF-8
        "{\"cmd\":\"st\xc3",            // cut inside a character
        "{\"cmd\":\"\xed\xa0\x80\"}",   // an encoded surrogate
        std::string("{\"cmd\":\0\"x\"}", 12),
    };
    for (const std::string& line : lines) {
        json reply = Send(line);
        EXPECT_EQ(reply["ok"], false);
        EXPECT_TRUE(reply["error"].is_string());
    }
    // The parser's message quotes the first byte of "\xc3\xa9": it comes back replaced.
    EXPECT_NE(Send("\xc3\xa9")["error"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(AutomationInput, EveryLineGetsExactlyOneReplyInOrder) {
    // Eight lines: a step, an empty line, a blank one, bytes that are not JSON, 100000 open
    // brackets, a refused step, a state query and a last step. The empty and blank lines are owed
    // an error reply too.
    std::string input = std::string("{\"cmd\":\"step\"}\n") + "\n" + "   \t\r\n" + "\xc3\xa9\n" +
                        std::string(100000, '[') + "\n" + "{\"cmd\":\"step\",\"frames\":2.9}\n" +
                        "{\"cmd\":\"state\"}\n" + "{\"cmd\":\"step\"}";  // the last line has no newline
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(session.Run(in, out), 0);
    std::istringstream replies(out.str());
    std::vector<json> parsed;
    for (std::string line; std::getline(replies, line);) parsed.push_back(json::parse(line));
    // Must stop the test on a mismatch, since the lines below index both the replies and the eight
    // expected results.
    ASSERT_EQ(parsed.size(), 8u) << out.str();
    const bool expectedOk[] = {true, false, false, false, false, false, true, true};
    for (std::size_t i = 0; i < parsed.size(); ++i) EXPECT_EQ(parsed[i]["ok"], expectedOk[i]) << i << ": " << parsed[i];
    EXPECT_NE(parsed[4]["error"].get<std::string>().find("nested"), std::string::npos);
    // Two accepted steps without "frames" ran one frame each, and the refused 2.9 ran none.
    EXPECT_EQ(parsed[7]["frame"], 2);
}

TEST_F(AutomationInput, AHookThatThrowsFailsItsCommandOnly) {
    stateThrows = true;
    json reply = Send(R"({"cmd":"state"})");
    EXPECT_EQ(reply["ok"], false);
    EXPECT_NE(reply["error"].get<std::string>().find("state is not ready"), std::string::npos);
    // The same session is used again, so the error must not have left it unable to answer.
    stateThrows = false;
    EXPECT_EQ(Send(R"({"cmd":"state"})")["state"]["view"], "StartView");
}

}  // namespace
