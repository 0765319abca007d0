// The request layer: query and form encoding, the request's life from send to
// its one callback, the offline rule, the transfer's time-out, and the reply
// envelope check.
#include "engine/core/Log.h"
#include "game/net/GameRequest.h"
#include "game/net/HTTPRequest.h"
#include "game/net/RespondChecker.h"
#include "game/net/URLBuilder.h"
#include "tests/game/net/NetTestKit.h"

using namespace quelvar;
using namespace quelvar::net_test;

TEST(URLBuilder, BuildsQueriesInInsertionOrderWithFormEscaping) {
    // Absent and empty parameters both give an empty string even when the leading "?" is asked
    // for, so a URL without parameters gets no dangling "?".
    EXPECT_EQ(URLBuilder::BuildQuery(std::nullopt, true), "");
    EXPECT_EQ(URLBuilder::BuildQuery(HttpParams{}, true), "");

    HttpParams example;
    example.Add("uuid", int64_t{42}).Add("name", std::string("red fox"));
    EXPECT_EQ(URLBuilder::BuildQuery(example, true), "?uuid=42&name=red+fox");
    EXPECT_EQ(URLBuilder::BuildQuery(example, false), "uuid=42&name=red+fox");
    EXPECT_EQ(URLBuilder::BuildURL("http://h:9002/GetTopCash", example), "http://h:9002/GetTopCash?uuid=42&name=red+fox");

    struct Case {
        // An absent value still sends its key, exactly as an empty string does. The large negative
        // number is -(2^53 + 1), which a double cannot hold, so a detour through floating point
        // would change its last digit. The uint8_t has to print as a number and not as a
        // character, and the accented letters are escaped byte by byte from their UTF-8 form.
        HttpParamValue value;
        const char* wire;
    } cases[] = {
        {AbsentValue{}, "k="},
        {int64_t{-9007199254740993}, "k=-9007199254740993"},
        {int32_t{-7}, "k=-7"},
        {uint8_t{255}, "k=255"},
        {qv::ObscuredInt(1234), "k=1234"},
        {std::string("a&b=c/d?"), "k=a%26b%3Dc%2Fd%3F"},
        {std::string("x+y"), "k=x%2By"},
        {std::string("\xC3\xA9t\xC3\xA9"), "k=%C3%A9t%C3%A9"},
        {std::string("-._~"), "k=-._~"},
        {std::string(""), "k="},
    };
    for (const Case& c : cases) {
        HttpParams params;
        params.Add("k", c.value);
        EXPECT_EQ(URLBuilder::BuildQuery(params, false), c.wire);
    }
}

TEST(HttpParams, AKeyAddedAgainKeepsItsPlace) {
    HttpParams params;
    // The third Add replaces the value 1 with 3 in the first position. Removing and appending the
    // key would give "b=2&a=3" instead.
    params.Add("a", int32_t{1}).Add("b", int32_t{2}).Add("a", int32_t{3});
    EXPECT_EQ(URLBuilder::BuildQuery(params, false), "a=3&b=2");
}

class RequestLayer : public NetTest {
protected:
    // Starts a request straight through the layer, recording its callbacks.
    std::shared_ptr<URLRequest> Start(HttpMehod method, HttpParams params, int timeoutMs = 60000) {
        // The callbacks capture the fixture and record the code they were given, so the size of
        // each vector tells how often that callback ran.
        auto request = std::make_shared<URLRequest>(
            std::string(BASE) + "Echo", [this](URLRequest& r) { successes.push_back(r.respondCode); },
            [this](URLRequest& r) { failures.push_back(r.respondCode); }, [this] { ++waits; });
        request->WithParam(method, std::move(params));
        // Send starts the transfer within the call, so the method, the parameters and the time-out
        // have to be set before it.
        request->timeoutTrigger = timeoutMs;
        request->Send();
        return request;
    }
    std::vector<int> successes, failures;
    int waits = 0;
};

TEST_F(RequestLayer, APostCarriesItsFieldsInTheBodyAndAGetInTheQuery) {
    HttpParams params;
    params.Add("uuid", int64_t{-42}).Add("name", std::string("red fox")).Add("none", AbsentValue{});
    // Start takes its parameters by value, so the move inside it leaves this copy whole for the
    // GET that follows.
    auto post = Start(HttpMehod::POST, params);
    auto get = Start(HttpMehod::GET, params);
    EXPECT_EQ(post->fullURL, std::string(BASE) + "Echo");
    EXPECT_EQ(get->fullURL, std::string(BASE) + "Echo?uuid=-42&name=red+fox&none=");
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(net.Requests()[0].spec.method, "POST");
    EXPECT_EQ(net.Requests()[0].spec.body, "uuid=-42&name=red+fox&none=");
    EXPECT_EQ(net.Requests()[0].spec.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(net.Requests()[1].spec.method, "GET");
    EXPECT_EQ(net.Requests()[1].spec.body, "");
    EXPECT_EQ(post->attempt, 1);
    EXPECT_EQ(post->timeoutTrigger, 60000);
    EXPECT_EQ(post->waitingTrigger, 1000);
}

TEST_F(RequestLayer, ASuccessRunsItsCallbackOnceOnTheFrameTheReplyArrivesAndDestroysTheHost) {
    // The answer is queued before the request exists and is due on its third frame: two steps must
    // leave both callbacks silent, and the third delivers it.
    net.QueueAnswer(qv::ScriptedAnswer::Reply("{\"ErrorCode\":0}", 3));
    auto request = Start(HttpMehod::POST, {});
    EXPECT_EQ(waits, 1);  // at once, when the transfer starts
    EXPECT_EQ(HostObjects(), 1);
    EXPECT_EQ(request->respondCode, 0);
    Step(2);
    EXPECT_TRUE(successes.empty());
    Step();
    ASSERT_EQ(successes, (std::vector<int>{200}));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(request->respondText, "{\"ErrorCode\":0}");
    EXPECT_EQ(std::string(request->respondByteArray.begin(), request->respondByteArray.end()), request->respondText);
    // The host's removal is checked one frame after the callback, and ten more frames then show
    // that the callback does not run again.
    Step();
    EXPECT_EQ(HostObjects(), 0);
    EXPECT_TRUE(net.Requests()[0].released);
    Step(10);
    EXPECT_EQ(successes.size(), 1u);
}

TEST_F(RequestLayer, ATransportFailureReadsMinusOneAndKeepsTheErrorText) {
    net.QueueAnswer(qv::ScriptedAnswer::Failure("Couldn't connect to server", 2));
    auto request = Start(HttpMehod::POST, {});
    // The -1 stands in the request before the callback runs, since the callback reads it from
    // there.
    Step(2);
    EXPECT_EQ(failures, (std::vector<int>{-1}));
    EXPECT_EQ(request->respondCode, -1);
    EXPECT_EQ(request->errorMessage, "Couldn't connect to server");
    EXPECT_TRUE(successes.empty());
}

TEST_F(RequestLayer, ATransferNobodyAnswersFailsWhenItsTimeOutHasPassed) {
    // No answer is queued, so the transfer stays in flight until the default limit of 60000 ms. At
    // 60 frames a second that is 3600 frames, split here into 3599 and 1.
    auto request = Start(HttpMehod::POST, {});
    // 60 s of 1/60 s frames: still waiting on the last frame before it, failed on it.
    Step(3599);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(HostObjects(), 1);
    Step();
    EXPECT_EQ(failures, (std::vector<int>{-1}));
    EXPECT_EQ(request->errorMessage, "Operation timed out");
    Step();
    EXPECT_EQ(HostObjects(), 0);
    EXPECT_EQ(net.InFlightCount(), 0u);
}

TEST_F(RequestLayer, TheHostSurvivesASceneLoadAndTheReplyStillArrives) {
    world.Scenes().Register("Other", 5, [](qv::World&) {});
    // The reply is four frames away, so the scene load falls in the middle of the transfer. A host
    // that went away with the old scene would take the reply's callback with it.
    net.QueueAnswer(qv::ScriptedAnswer::Reply("{}", 4));
    Start(HttpMehod::POST, {});
    world.Scenes().LoadScene("Other");
    Step(4);
    EXPECT_EQ(successes.size(), 1u);
}

TEST_F(RequestLayer, OfflineNothingIsSentAndOnlyNormalAndRetryReachTheHook) {
    runtime->SetNetworkReachable(false);
    int notAvailable = 0;
    client->networkNotAvailable.Subscribe([&](URLRequest&) { ++notAvailable; });
    int callbacks = 0;
    // One counter serves as both the success and the failure callback, so its zero at the end
    // rules out both.
    auto count = [&](URLRequest&) { ++callbacks; };
    GameRequest::Request("SyncCrystal", HttpMehod::POST, HttpParams{}, count, count, GameRequest::Mode::Silent);
    // The hook's count adds up over the three modes: Silent leaves it at 0, Normal raises it to 1
    // and Retry to 2.
    EXPECT_EQ(notAvailable, 0);
    GameRequest::Request("SyncCrystal", HttpMehod::POST, HttpParams{}, count, count, GameRequest::Mode::Normal);
    EXPECT_EQ(notAvailable, 1);
    GameRequest::Request("SyncCrystal", HttpMehod::POST, HttpParams{}, count, count, GameRequest::Mode::Retry);
    EXPECT_EQ(notAvailable, 2);
    // The frames give a postponed send or callback the chance to show itself before the counts are
    // read.
    Step(5);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(HostObjects(), 0);
}

TEST_F(RequestLayer, TheDefaultFailureCallbackReachesTheNetworkFailedHook) {
    int failed = 0, waiting = 0;
    client->networkFailed.Subscribe([&](URLRequest& r) {
        ++failed;
        EXPECT_EQ(r.respondCode, -1);
    });
    client->networkWaiting.Subscribe([&] { ++waiting; });
    net.QueueAnswer(qv::ScriptedAnswer::Failure("refused"));
    // With null callbacks the layer falls back on its defaults, which raise the client's hooks.
    // The waiting hook and the failure hook each run once for this request.
    GameRequest::Request("PostScore", HttpMehod::POST, HttpParams{}, nullptr, nullptr, GameRequest::Mode::Normal);
    EXPECT_EQ(PathOf(0), "PostScore");
    Step();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(waiting, 1);

    // Without waiting: no waiting hook, and the error text is logged first.
    qv::LogCapture log;
    net.QueueAnswer(qv::ScriptedAnswer::Failure("no route to host"));
    GameRequest::RequestWithoutWaiting("PostScore", HttpMehod::POST, std::nullopt, nullptr, nullptr,
                                       GameRequest::Mode::Normal);
    Step();
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(waiting, 1);
    EXPECT_TRUE(log.Contains("no route to host"));
}

TEST_F(RequestLayer, TheWorldEndingMidTransferCancelsItWithoutACallback) {
    Start(HttpMehod::POST, {});
    Step();
    EXPECT_EQ(net.InFlightCount(), 1u);
    for (qv::GameObject* root : world.RootObjects()) {
        if (root->Name() == "[HTTPRequest]") world.DestroyImmediate(root);
    }
    // Destroying the host cancels the transfer at once, with no frame in between. The five frames
    // after it would bring out a callback that came late.
    EXPECT_EQ(net.InFlightCount(), 0u);
    Step(5);
    EXPECT_TRUE(successes.empty());
    EXPECT_TRUE(failures.empty());
}

namespace {
struct Validation {
    int calls = 0;
    int code = -100;
};

Validation ValidateText(const std::string& text) {
    // The request is not sent: the check reads just the reply text, which is set by hand. The
    // validator has to run inside Validate, because its result is returned right after.
    URLRequest request("u", nullptr, nullptr, nullptr);
    request.respondText = text;
    Validation seen;
    RespondChecker::Validate<TopUserJSON>(request, [&](int code, TopUserJSON&) {
        ++seen.calls;
        seen.code = code;
    });
    return seen;
}
}  // namespace

TEST(RespondChecker, OnlyAnEnvelopeWithCodeZeroOrOneReachesTheValidator) {
    // An integer code other than 0 and 1 is logged as it came. A body that does not parse, lacks
    // the code or holds a member of the wrong type is logged as 404, which is the checker's own
    // number here and not an HTTP status. One bad nested member rejects the whole reply, even with
    // code 0. The code 4294967296 is 2^32, whose low 32 bits are 0, so cutting it down to 32 bits
    // would pass it off as a success.
    struct Case {
        const char* body;
        int calls;
        const char* logged;
    } cases[] = {
        {R"({"ErrorCode":0,"rankingData":[]})", 1, nullptr},
        {R"({"ErrorCode":1})", 1, nullptr},
        {R"({"ErrorCode":2})", 0, "[Network] Errorcode = 2"},
        {R"({"ErrorCode":-3})", 0, "[Network] Errorcode = -3"},
        {"<html>502 Bad Gateway</html>", 0, "[Network] Errorcode = 404"},
        {"", 0, "[Network] Errorcode = 404"},
        {"[1,2]", 0, "[Network] Errorcode = 404"},
        {R"({"rankingData":[]})", 0, "[Network] Errorcode = 404"},
        {R"({"ErrorCode":"0"})", 0, "[Network] Errorcode = 404"},
        {R"({"ErrorCode":0,"rankingData":[{"cash":"many"}]})", 0, "[Network] Errorcode = 404"},
        {R"({"ErrorCode":4294967296})", 0, "[Network] Errorcode = 404"},
        {R"({"ErrorCode":0,"rankingData":{"cash":1}})", 0, "[Network] Errorcode = 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        qv::LogCapture log;
        Validation seen = ValidateText(c.body);
        EXPECT_EQ(seen.calls, c.calls);
        if (c.logged != nullptr) {
            EXPECT_EQ(log.Count(c.logged), 1);
        } else {
            EXPECT_FALSE(log.Contains("[Network] Errorcode"));
        }
        // The 404 cases also log the exception's text, which tells a reply that could not be read
        // from one that carries an error code.
        if (c.logged != nullptr && std::string(c.logged).ends_with("404")) {
            EXPECT_TRUE(log.Contains("Exception = "));
        }
    }
}

TEST(RespondChecker, MembersMapByExactNameAndUnknownOnesAreIgnored) {
    URLRequest request("u", nullptr, nullptr, nullptr);
    // The lower-case "rankingdata" comes first with cash 9, so a match that ignored case could let
    // it in. The null bestScore reads as 0 and does not reject the reply.
    request.respondText =
        R"({"ErrorCode":0,"extra":{"x":1},"rankingdata":[{"cash":9}],)"
        R"("rankingData":[{"uuid":7,"name":"Ann","cash":5,"bestScore":null,"ships":[1,3]}]})";
    TopUserJSON seen;
    RespondChecker::Validate<TopUserJSON>(request, [&](int, TopUserJSON& reply) { seen = std::move(reply); });
    ASSERT_EQ(seen.rankingData.size(), 1u);
    EXPECT_EQ(seen.rankingData[0].uuid, 7);
    EXPECT_EQ(seen.rankingData[0].name, "Ann");
    EXPECT_EQ(seen.rankingData[0].cash, 5);
    EXPECT_EQ(seen.rankingData[0].bestScore, 0);
    EXPECT_EQ(*seen.rankingData[0].ships, (std::vector<int32_t>{1, 3}));
}
