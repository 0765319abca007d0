// The real game against the real server, both as processes: the first start
// signs in by the device identity and adopts the server's profile, a
// currency change reaches the server, and after both are restarted the game
// reloads its account by number and still has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/CurlTransport.h"
#include "engine/prefs/EncryptedPrefs.h"
#include "tests/support/AutomationClient.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;
using qv::test::AutomationClient;
using qv::test::ServerProcess;

// The game's store is opened by the test too, so the test names the key.
constexpr const char* CIPHER_KEY = "EQTWOPLAYERSGAMESERVERXZ";

std::unique_ptr<ServerProcess> StartServer(const std::filesystem::path& database, const std::filesystem::path& folder) {
    return std::make_unique<ServerProcess>(QUELVAR_SERVER_BINARY, std::vector<std::string>{"--database", database.string()},
                                           folder);
}

std::unique_ptr<AutomationClient> StartGame(const std::filesystem::path& data, const ServerProcess& server) {
    return std::make_unique<AutomationClient>(
        QUELVAR_BINARY, std::vector<std::string>{"--data-dir", data.string(), "--set", "apiBaseUrl=" + server.BaseUrl(),
                                                 "--set", std::string("cipherKey=") + CIPHER_KEY});
}

// Steps the game ten frames at a time until the profile satisfies `done`
// (at most `maxFrames`); returns the last profile seen.
json StepUntil(AutomationClient& game, const std::function<bool(const json&)>& done, int maxFrames = 6000) {
    json profile;
    for (int frames = 0; frames <= maxFrames; frames += 10) {
        json state = game.Send({{"cmd", "state"}});
        if (state.is_null()) return profile;
        profile = state["state"].value("profile", json::object());
        profile["requestsInFlight"] = state["state"]["network"]["requestsInFlight"];
        if (done(profile)) return profile;
        game.Send({{"cmd", "step"}, {"frames", 10}});
    }
    return profile;
}

bool SignedIn(const json& p) { return p.value("uuid", int64_t{0}) != 0 && p.value("requestsInFlight", 1) == 0; }

// What the server ranks for an account, read the way any client may (ranking reads need no secret).
json RankedCrystal(const ServerProcess& server, int64_t uuid) {
    qv::CurlTransport transport;
    qv::HttpRequestSpec spec;
    spec.method = "POST";
    spec.url = server.BaseUrl() + "GetTopCrystal";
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

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "Player" and a number from 1000 to 9999.
bool IsDeviceName(const std::string& name) {
    if (name.size() != 10 || !name.starts_with("Player") || name[6] == '0') return false;
    return std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(GameServerE2E, SignsInByDeviceThenByAccountAndKeepsACurrencyChangeAcrossRestarts) {
    qv::test::TempFolder gameData("quelvar-e2e-game"), serverData("quelvar-e2e-server");
    const auto database = serverData.Path() / "server.sqlite";
    std::string firstLog, secondLog;

    int64_t uuid = 0;
    int crystal = 0;
    {
        auto server = StartServer(database, serverData.Path());
        ASSERT_TRUE(server->WaitUntilListening()) << server->Log();
        auto game = StartGame(gameData.Path(), *server);
        ASSERT_TRUE(game->Running());

        // First start: no account yet, so the device identity signs in.
        json profile = StepUntil(*game, SignedIn);
        ASSERT_TRUE(SignedIn(profile)) << profile.dump() << "\n" << server->Log();
        uuid = profile["uuid"].get<int64_t>();
        std::string deviceId = ReadFile(gameData.Path() / "device-id");
        while (!deviceId.empty() && std::isspace(static_cast<unsigned char>(deviceId.back()))) deviceId.pop_back();
        EXPECT_EQ(profile["deviceID"], deviceId);
        EXPECT_TRUE(IsDeviceName(profile.value("lastName", ""))) << profile.dump();
        EXPECT_GT(profile.value("rankingData", 0), 0);

        // A currency change, synchronised as the menu shell does it.
        crystal = profile["crystals"].get<int>() + 25;
        ASSERT_TRUE(game->Send({{"cmd", "game"}, {"action", "addCrystal"}, {"amount", 25}, {"sync", true}})["ok"]);
        profile = StepUntil(*game, [](const json& p) { return p.value("requestsInFlight", 1) == 0; });
        EXPECT_EQ(profile["crystals"], crystal);
        EXPECT_EQ(game->Quit(), 0);

        json ranked = RankedCrystal(*server, uuid);
        ASSERT_FALSE(ranked.is_null()) << server->Log();
        EXPECT_EQ(ranked["crystal"], crystal);
        EXPECT_TRUE(server->Stop());
        firstLog = server->Log();
    }
    EXPECT_EQ(Count(firstLog, "POST /CheckIdentify "), 1) << firstLog;
    EXPECT_EQ(Count(firstLog, "POST /GetDataPlayerByUUID "), 0) << firstLog;
    EXPECT_EQ(Count(firstLog, "POST /SyncCrystal "), 1) << firstLog;

    {
        // The local copy is made to disagree, so the second start shows the server's copy winning.
        qv::EncryptedPrefs store(gameData.Path() / "prefs.secure", CIPHER_KEY);
        json saved = json::parse(store.GetString("PLAYER_DATA"), nullptr, false);
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved["uuid"], uuid);
        EXPECT_EQ(saved["crystal"], crystal);
        EXPECT_EQ(store.GetString("PLAYER_DATA").find("secret"), std::string::npos);
        saved["crystal"] = 1;
        store.SetString("PLAYER_DATA", saved.dump());
        ASSERT_TRUE(store.Flush());
    }
    {
        // Both again, over the same files: the game knows its account now.
        auto server = StartServer(database, serverData.Path());
        ASSERT_TRUE(server->WaitUntilListening()) << server->Log();
        auto game = StartGame(gameData.Path(), *server);
        json profile = StepUntil(*game, [](const json& p) { return p.value("crystals", 1) != 1; });
        EXPECT_EQ(profile.value("requestsInFlight", 1), 0);
        EXPECT_EQ(profile["uuid"], uuid);
        EXPECT_EQ(profile["crystals"], crystal);
        EXPECT_EQ(game->Quit(), 0);
        json ranked = RankedCrystal(*server, uuid);
        ASSERT_FALSE(ranked.is_null());
        EXPECT_EQ(ranked["crystal"], crystal);
        server->Stop();
        secondLog = server->Log();
    }
    EXPECT_EQ(Count(secondLog, "POST /GetDataPlayerByUUID "), 1) << secondLog;
    EXPECT_EQ(Count(secondLog, "POST /CheckIdentify "), 0) << secondLog;
}
