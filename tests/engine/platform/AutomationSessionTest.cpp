/*
 * Feeds an automation session one JSON line at a time and checks both the JSON reply and what
 * reached the world. A command enters through Handle, becomes frames, touches or a back press on
 * the headless runtime, and a component in the same World logs what a game script would have seen.
 * Fixed lambdas play the part of the game, so answers about widgets, state and game actions are
 * known beforehand.
 */
#include "engine/platform/headless/AutomationSession.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using nlohmann::json;

namespace {
// Stationary touches are skipped, so a finger that rests for some frames adds no entry and the tap
// test can expect exactly two events.
class TouchLog : public Component {
public:
    std::vector<std::pair<TouchPhase, Vector2>> events;
    int backs = 0;
    void Update() override {
        for (std::size_t i = 0; i < Input::TouchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            if (t.phase != TouchPhase::Stationary) events.push_back({t.phase, t.position});
        }
        backs += Input::GetBackKeyDown() ? 1 : 0;
    }
};

// Members are built in the order they are declared, and each uses earlier ones: the runtime needs
// the world and the folder, the session needs the runtime and the hooks. Keep that order when
// adding members.
struct Fixture : ::testing::Test {
    test::TempFolder data;
    World world;
    HeadlessRuntime runtime{world, {.dataFolder = data.Path()}};
    TouchLog* log = world.CreateObject("Log")->AddComponent<TouchLog>();
    // The empty screenshot hook is deliberate: the session must answer that it cannot take one,
    // which the bad-command cases check.
    AutomationHooks hooks{.tree = [] { return json::array({{{"path", "UIRoot/Button"}}}); },
                          .locate = [](const std::string& path) -> std::optional<Vector2> {
                              if (path == "UIRoot/Button") return Vector2{100, 200};
                              return std::nullopt;
                          },
                          .screenshot = {},
                          .state = [] { return json{{"view", "StartView"}}; },
                          .game = [](const json& command) { return json{{"ok", true}, {"did", command["action"]}}; }};
    AutomationSession session{runtime, hooks};
    json Send(const std::string& line) { return json::parse(session.Handle(line)); }
    ~Fixture() override { Paths::ResetOverrides(); }
};
}  // namespace

TEST_F(Fixture, StepTapByPathAndPointDragAndBack) {
    // A new world starts at frame 0, so three steps report frame 3.
    EXPECT_EQ(Send(R"({"cmd":"step","frames":3})")["frame"], 3);
    json tap = Send(R"({"cmd":"tap","path":"UIRoot/Button"})");
    EXPECT_TRUE(tap["ok"]);
    ASSERT_EQ(log->events.size(), 2u);
    EXPECT_EQ(log->events[0].first, TouchPhase::Began);
    EXPECT_EQ(log->events[1].first, TouchPhase::Ended);
    EXPECT_EQ(log->events[1].second, (Vector2{100, 200}));
    log->events.clear();
    EXPECT_TRUE(Send(R"({"cmd":"drag","x":10,"y":10,"dx":60,"dy":0})")["ok"]);
    EXPECT_EQ(log->events.front().first, TouchPhase::Began);
    EXPECT_EQ(log->events.back().first, TouchPhase::Ended);
    // The drag ends at start plus offset: (10 + 60, 10 + 0). The number of moves in between is
    // left open.
    EXPECT_EQ(log->events.back().second, (Vector2{70, 10}));
    EXPECT_TRUE(Send(R"({"cmd":"back"})")["ok"]);
    EXPECT_EQ(log->backs, 1);
}

TEST_F(Fixture, TreeStateNetworkAndQuit) {
    EXPECT_EQ(Send(R"({"cmd":"tree"})")["nodes"][0]["path"], "UIRoot/Button");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["state"]["view"], "StartView");
    EXPECT_EQ(Send(R"({"cmd":"network","on":false})")["on"], false);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Send(R"({"cmd":"network","on":true})")["on"], true);
    // Four lines go in: a step, an empty one, a quit and another step. The first three get one
    // reply line each and the last is not read as a command.
    std::istringstream in("{\"cmd\":\"step\"}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"step\"}\n");
    std::ostringstream out;
    EXPECT_EQ(session.Run(in, out), 0);
    EXPECT_TRUE(session.QuitRequested());
    const std::string replies = out.str();
    EXPECT_EQ(std::count(replies.begin(), replies.end(), '\n'), 3);  // the empty line's too; nothing after quit
}

TEST_F(Fixture, BadCommandsAreAnsweredNotFatal) {
    struct Case {
        const char* line;
        const char* errorFragment;
    } cases[] = {
        {"not json", "bad command"},
        {R"({"frames":1})", "\"cmd\""},
        {R"({"cmd":"fly"})", "unknown command"},
        {R"({"cmd":"tap","path":"UIRoot/Nope"})", "no touchable widget"},
        {R"({"cmd":"tap"})", "give a"},
        {R"({"cmd":"step","frames":-1})", "frames"},
        {R"({"cmd":"screenshot","file":"x.png"})", "cannot take screenshots"},
        {R"({"cmd":"network"})", "\"on\""},
    };
    // The cases share one session, so a refused line must leave it able to answer the next.
    for (const auto& c : cases) {
        json reply = Send(c.line);
        EXPECT_FALSE(reply["ok"]) << c.line;
        EXPECT_NE(reply["error"].get<std::string>().find(c.errorFragment), std::string::npos) << c.line << " -> " << reply;
    }
}

TEST_F(Fixture, GameOperationsGoToTheGameWithTheirAction) {
    EXPECT_EQ(Send(R"({"cmd":"game","action":"addCrystal","amount":5})")["did"], "addCrystal");
    // The game hook indexes a const object, which needs the key to be there, so a missing action
    // has to be refused before the hook is called.
    json missing = Send(R"({"cmd":"game","amount":5})");
    EXPECT_FALSE(missing["ok"]);
    EXPECT_EQ(missing["error"], "\"action\" must be a string");
    EXPECT_FALSE(Send(R"({"cmd":"game","action":7})")["ok"]);
}
