// The client through the real transport against a server that misbehaves in
// each of the ways a server or network does. For every fault: no crash, no
// change of the profile, the failure handlers the endpoints name (or none),
// and no frame held up by the network: each frame's duration is measured in
// the test's own steps.
#include <algorithm>
#include <chrono>

#include "engine/net/CurlTransport.h"
#include "game/profile/ProfileJson.h"
#include "tests/game/net/NetTestKit.h"
#include "tests/support/FaultServer.h"

using namespace quelvar;
using namespace quelvar::net_test;
using qv::test::FaultServer;
using Clock = std::chrono::steady_clock;

namespace {
// A frame longer than this would mean the transport waited on the network.
// The loop's own frames take microseconds; the bound leaves room for a slow,
// sanitised build on a busy machine, not for a blocking call.
constexpr auto FRAME_BOUND = std::chrono::milliseconds(2);
// Frames that run other programs' work (a context switch) are counted, not failed:
// at most this share of the frames may exceed the bound.
constexpr double SLOW_FRAME_SHARE = 0.01;

struct Outcome {
    int reloads = 0;          // GetDataPlayerByUUID's success callback
    int networkFailed = 0;    // the silent default failure handler
    int unlockSuccess = 0;    // UnlockMedal's callbacks
    int unlockFail = 0;
};
}  // namespace

class FaultMatrix : public NetTest {
protected:
    FaultMatrix() {
        qv::Http::UseTransport(std::make_unique<qv::CurlTransport>());
        GiveAccount(9);
        KeepSecret(9, "the-secret");
        data->playerData.Crystal = 123;
        data->playerData.Cash = 45;
        data->SaveData();
    }

    // Steps frames until `done` or the wall-clock limit, timing each frame.
    void Run(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) {
            const auto start = Clock::now();
            Step();
            const auto took = Clock::now() - start;
            frames++;
            if (took > FRAME_BOUND) ++slowFrames;
            longest = std::max(longest, took);
        }
    }

    int frames = 0, slowFrames = 0;
    Clock::duration longest{};
};

TEST_F(FaultMatrix, NoFaultChangesTheProfileOrBlocksAFrame) {
    const std::string before = SecurePrefs::Store().GetString("PLAYER_DATA");
    struct Case {
        FaultServer::Fault fault;
        bool transportFails;  // the handlers of a transport failure run
        bool ends;            // the transfer ends within the test (a stall runs to its 60 s time-out)
    } cases[] = {
        {FaultServer::Fault::Refuse, true, true},   {FaultServer::Fault::Stall, false, false},
        {FaultServer::Fault::Truncate, true, true}, {FaultServer::Fault::NotJson, false, true},
        {FaultServer::Fault::Http500, true, true},  {FaultServer::Fault::ErrorCode2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FaultServer::Name(c.fault));
        FaultServer server(c.fault);
        Settings::Set("apiBaseUrl", server.BaseUrl());
        Outcome seen;
        qv::Event<URLRequest&>::Token token =
            client->networkFailed.Subscribe([&](URLRequest& r) {
                ++seen.networkFailed;
                EXPECT_EQ(r.respondCode, -1);
                EXPECT_FALSE(r.errorMessage.empty());
            });
        client->GetDataPlayerByUUID([&] { ++seen.reloads; });
        client->UnlockMedal(3, 0, 50, [&] { ++seen.unlockSuccess; }, [&] { ++seen.unlockFail; });
        Run([&] { return HostObjects() == 0; }, std::chrono::milliseconds(c.ends ? 20000 : 600));
        EXPECT_EQ(HostObjects() == 0, c.ends);
        EXPECT_EQ(seen.reloads, 0);
        EXPECT_EQ(seen.unlockSuccess, 0);
        EXPECT_EQ(seen.networkFailed, c.transportFails ? 1 : 0);
        EXPECT_EQ(seen.unlockFail, c.transportFails ? 1 : 0);
        if (c.fault != FaultServer::Fault::Refuse) {
            EXPECT_EQ(server.Requests().size(), 2u);
        }
        EXPECT_EQ(data->playerData.uuid, 9);
        EXPECT_EQ(data->playerData.Crystal, 123);
        EXPECT_EQ(data->playerData.Cash, 45);
        EXPECT_EQ(SecurePrefs::Store().GetString("PLAYER_DATA"), before);
        client->networkFailed.Unsubscribe(token);
        // A stalled transfer still in flight is dropped with its host, without a callback.
        for (qv::GameObject* root : world.RootObjects()) {
            if (root->Name() == "[HTTPRequest]") world.DestroyImmediate(root);
        }
        Step();
        EXPECT_EQ(seen.unlockFail, c.transportFails ? 1 : 0);
    }
    RecordProperty("frames", frames);
    RecordProperty("longestFrameMicros",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(longest).count()));
    std::printf("fault matrix: %d frames, %d over %lld ms, longest %lld us\n", frames, slowFrames,
                static_cast<long long>(FRAME_BOUND.count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(longest).count()));
    EXPECT_GT(frames, 0);
    EXPECT_LE(slowFrames, static_cast<int>(frames * SLOW_FRAME_SHARE) + 1);
    // No single frame waited anywhere near a network time: the stall alone lasts 600 ms.
    EXPECT_LT(longest, std::chrono::milliseconds(100));
}

TEST_F(FaultMatrix, AHealthyServerStillGetsThrough) {
    FaultServer server(FaultServer::Fault::None,
                       R"({"ErrorCode":0,"playerData":{"uuid":9,"crystal":800,"cash":45},"secret":"the-secret"})");
    Settings::Set("apiBaseUrl", server.BaseUrl());
    int reloads = 0;
    client->GetDataPlayerByUUID([&] { ++reloads; });
    Run([&] { return reloads > 0; }, std::chrono::milliseconds(20000));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(data->playerData.Crystal, 800);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].requestLine, "POST /GetDataPlayerByUUID HTTP/1.1");
    EXPECT_EQ(server.Requests()[0].body, "uuid=9&secret=the-secret");
}
