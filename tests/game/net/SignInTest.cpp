// The start-up sign-in, the account secret, and adopting a server profile
// without losing what the player gained while the request was in flight.
#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/profile/ProfileJson.h"
#include "tests/game/net/NetTestKit.h"

using namespace quelvar;
using namespace quelvar::net_test;

namespace {
// "id=...&platform=...&name=..." into its three values (they hold no escapes here).
std::map<std::string, std::string> Fields(const std::string& body) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    // The bound includes the end of the text, so an empty body or a trailing "&" yields one field
    // with an empty key. After the last field, start is size + 1 and the loop ends.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(start, end - start);
        const std::size_t eq = field.find('=');
        // Without a "=", eq is npos and the first substr takes the whole field as the key. The
        // test for npos keeps eq + 1 from wrapping round to 0 and copying the key into the value.
        out[field.substr(0, eq)] = eq == std::string::npos ? "" : field.substr(eq + 1);
        start = end + 1;
    }
    return out;
}

std::string PlayerReply(const std::string& playerData, const std::string& extra = "") {
    // The extra text is spliced in before the closing brace, so it has to bring its own leading
    // comma, as in ,"secret":"k".
    return R"({"ErrorCode":0,"playerData":)" + playerData + R"(,"rankingData":[{"uuid":5,"bestScore":10}])" + extra +
           "}";
}
}  // namespace

class SignIn : public NetTest {};

TEST_F(SignIn, AKnownAccountReloadsItsProfileWithoutThePlatformSignIn) {
    GiveAccount(42);
    KeepSecret(42, "k");
    int platformAsked = 0;
    // The backend counts the calls and reports no result, so any use of the platform sign-in would
    // show in the counter.
    qv::GameService::SetBackend([&](qv::GameService::Result) { ++platformAsked; });
    client->Authenticate();
    client->Authenticate();  // the flag is not set on this path: sent again
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(PathOf(0), "GetDataPlayerByUUID");
    EXPECT_EQ(BodyOf(0), "uuid=42&secret=k");
    EXPECT_EQ(PathOf(1), "GetDataPlayerByUUID");
    EXPECT_EQ(platformAsked, 0);
    EXPECT_FALSE(client->isAuthenticate);
}

TEST_F(SignIn, AKnownAccountWithoutItsSecretSignsInByIdentityAgain) {
    GiveAccount(42);
    // The stored secret belongs to account 41, so for account 42 it counts as missing, and the
    // client asks by identity instead of reloading the profile.
    KeepSecret(41, "another account's");
    qv::Device::SetUniqueIdentifier("device-abc");
    client->Authenticate();
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(PathOf(0), "CheckIdentify");
    // The comparison stops at "Player" because the digits after it are random.
    EXPECT_TRUE(BodyOf(0).starts_with("id=device-abc&platform=DEVICE&name=Player"));
}

TEST_F(SignIn, WithoutAnAccountThePlatformIdentityOrElseTheDeviceSignsIn) {
    qv::Device::SetUniqueIdentifier("device-abc");
    struct Case {
        const char* name;
        std::function<void()> platform;
        const char* wantPlatform;
        const char* wantId;
        bool authenticated;
        const char* logged;
    } cases[] = {
        {"no game service", [] { qv::GameService::Reset(); }, "DEVICE", "device-abc", false, "Failed to authenticate"},
        {"placeholder id", [] { qv::GameService::SucceedWith("1000", "Nobody"); }, "DEVICE", "device-abc", true,
         "Authenticated"},
        {"real account", [] { qv::GameService::SucceedWith("g-77", "Ann"); }, "ANDROID", "g-77", true, "Authenticated"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.platform();
        qv::LogCapture log;
        // ReAuthenticate is used because Authenticate sends nothing once the flag is set, as the
        // end of this test shows, and the second case already sets it.
        client->ReAuthenticate();
        ASSERT_EQ(Sent(), sent + 1);
        EXPECT_EQ(PathOf(sent), "CheckIdentify");
        auto fields = Fields(BodyOf(sent));
        EXPECT_EQ(fields["platform"], c.wantPlatform);
        EXPECT_EQ(fields["id"], c.wantId);
        if (std::string(c.wantPlatform) == "DEVICE") {
            // "Player" and four digits make ten characters. The check stops the test before the
            // substr and stoi below can meet a shorter name.
            ASSERT_EQ(fields["name"].size(), 10u);
            EXPECT_EQ(fields["name"].substr(0, 6), "Player");
            const int number = std::stoi(fields["name"].substr(6));
            EXPECT_GE(number, 1000);
            EXPECT_LE(number, 9999);
        } else {
            EXPECT_EQ(fields["name"], "Ann");
        }
        EXPECT_EQ(client->isAuthenticate, c.authenticated);
        EXPECT_TRUE(log.Contains(c.logged));
        ++sent;
    }
    // Signed in through the platform: Authenticate does nothing more this run.
    client->Authenticate();
    EXPECT_EQ(Sent(), sent);
}

TEST_F(SignIn, TheReplyProfileIsAdoptedWithItsRankingAndItsSecretKeptApart) {
    client->Authenticate();
    // The reply is given to request 0 by its index after it was sent, and takes effect on the next
    // step.
    net.Answer(0, qv::ScriptedAnswer::Reply(
                      PlayerReply(R"({"uuid":777,"deviceID":"device-abc","lastName":"Player4321","crystal":100})",
                                  R"(,"secret":"s3cr3t-value")")));
    Step();
    EXPECT_EQ(data->playerData.uuid, 777);
    EXPECT_EQ(data->playerData.lastName, "Player4321");
    ASSERT_EQ(data->rankingData.size(), 1u);
    EXPECT_EQ(data->rankingData[0].uuid, 5);
    EXPECT_EQ(Client::StoredSecret(777), "s3cr3t-value");
    // The secret is looked up together with its account, so another uuid gets an empty string.
    EXPECT_EQ(Client::StoredSecret(778), "");
    // The profile snapshot keeps its fixed member list: no secret in it.
    const std::string stored = SecurePrefs::Store().GetString("PLAYER_DATA");
    EXPECT_EQ(stored.find("s3cr3t"), std::string::npos);
    EXPECT_FALSE(nlohmann::json::parse(stored).contains("secret"));

    // Every write of this account carries it as the last field; reads of
    // others' data and the uuid-less endpoints do not need it.
    client->SyncCrystal(nullptr);
    client->ChangeMedalSlot(1, 2, nullptr);
    client->GetTopCash(nullptr, nullptr);
    client->TransferAccount("x", nullptr);
    client->UnlockMedal(3, 0, 50, nullptr, nullptr);
    EXPECT_EQ(BodyOf(1), "uuid=777&crystal=100&secret=s3cr3t-value");
    EXPECT_EQ(BodyOf(2), "uuid=777&medalId=1&slotID=2&secret=s3cr3t-value");
    EXPECT_EQ(BodyOf(3), "uuid=777");
    EXPECT_EQ(BodyOf(4), "data=x");
    EXPECT_EQ(BodyOf(5), "uuid=777&medalId=3&type=0&price=50&secret=s3cr3t-value");
}

TEST_F(SignIn, ASecretNeverLeavesForAnotherAccount) {
    client->CheckIDMethod(Client::Platform::DEVICE, "d", "Player1111", nullptr);
    net.Answer(0, qv::ScriptedAnswer::Reply(PlayerReply(R"({"uuid":10})", R"(,"secret":"for-ten")")));
    Step();
    data->ResetData();  // a social sign-out: a new local player without an account
    data->playerData.uuid = 11;
    client->SyncCrystal(nullptr);
    // The secret kept for account 10 is left out together with its key, and no empty "secret="
    // field is sent.
    EXPECT_EQ(BodyOf(1), "uuid=11&crystal=100");
}

TEST_F(SignIn, AReplyWithoutAnAccountIsNotAdopted) {
    data->playerData.Crystal = 345;
    qv::LogCapture log;
    client->CheckIDMethod(Client::Platform::DEVICE, "d", "Player1111", nullptr);
    // Code 0 passes the envelope check, so it is the missing account that stops the adoption. The
    // 345 crystals differ from a new player's 100, so a reset would show as well.
    net.Answer(0, qv::ScriptedAnswer::Reply(R"({"ErrorCode":0})"));
    Step();
    EXPECT_EQ(data->playerData.Crystal, 345);
    EXPECT_EQ(data->playerData.uuid, 0);
    EXPECT_TRUE(log.Contains("[Client] The server's reply carries no account"));
}

TEST_F(SignIn, GainsMadeWhileTheSignInWasInFlightSurviveTheAdoptedProfile) {
    data->playerData.Cash = 0;
    data->playerData.Crystal = 100;
    // The balances at the moment of sending are the baseline that later gains are measured from,
    // so they have to be set before this call.
    client->Authenticate();
    // The sign-in is slow; meanwhile a battle pays crystals, a shop trade
    // spends some cash gained before, a ship is bought, a best score set.
    Step(30);
    data->playerData.Crystal = 100 + 45;
    data->playerData.Cash = 20;
    data->playerData.BestScore = 900;
    data->playerData.Ships->push_back(2);
    data->playerData.AddMedal(4);
    net.Answer(0, qv::ScriptedAnswer::Reply(PlayerReply(
                      R"({"uuid":31,"cash":500,"crystal":1000,"bestScore":600,"ships":[1,3],"medals":[{"id":1,"complete":true,"slot":1}]})")));
    Step();
    const PlayerData& p = data->playerData;
    EXPECT_EQ(p.uuid, 31);
    // Crystals rose from 100 to 145 in the meantime, and the gain of 45 goes on top of the
    // server's 1000. Cash likewise gives 500 + 20. The best score is the higher of 600 and 900,
    // and ships and medals the server lacks are appended after its own.
    EXPECT_EQ(p.Crystal, 1045);
    EXPECT_EQ(p.Cash, 520);
    EXPECT_EQ(p.BestScore, 900);
    EXPECT_EQ(*p.Ships, (std::vector<int32_t>{1, 3, 2}));
    ASSERT_EQ(p.medals.size(), 2u);
    EXPECT_EQ(p.medals[1].id, 4);
    // Saved as merged, and the server hears of the merge at once.
    PlayerDataSave saved;
    std::string error;
    ASSERT_TRUE(ParsePlayerDataSave(SecurePrefs::Store().GetString("PLAYER_DATA"), saved, error));
    EXPECT_EQ(saved.crystal, 1045);
    // The sign-in is followed by one request for the merged balances and one for the best score,
    // which beats the server's. Neither carries a secret, because the reply brought none.
    ASSERT_EQ(Sent(), 3u);
    EXPECT_EQ(PathOf(1), "SyncCashAndCrystal");
    EXPECT_EQ(BodyOf(1), "uuid=31&cash=520&crystal=1045");
    EXPECT_EQ(PathOf(2), "PostScore");
    EXPECT_EQ(BodyOf(2), "uuid=31&bestScore=900&cash=520&crystal=1045");
}

TEST_F(SignIn, WithoutLocalChangesTheServerCopyWinsAndNothingMoreIsSent) {
    data->playerData.BestScore = 100;
    client->Authenticate();
    net.Answer(0, qv::ScriptedAnswer::Reply(PlayerReply(R"({"uuid":8,"cash":3,"crystal":4,"bestScore":700})")));
    Step();
    // The balances did not move after the request was sent, so the gain is 0 and the server's
    // values replace the local ones, even where they are lower: 100 crystals become 4. The local
    // best score of 100 loses to 700, which leaves nothing to report.
    EXPECT_EQ(data->playerData.Cash, 3);
    EXPECT_EQ(data->playerData.Crystal, 4);
    EXPECT_EQ(data->playerData.BestScore, 700);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(SignIn, TwoProfilesInFlightDoNotCountOneAdoptionAsALocalGain) {
    GiveAccount(12);
    data->playerData.Crystal = 100;
    client->GetDataPlayerByUUID(nullptr);  // baseline 100
    client->GetDataPlayerByUUID(nullptr);  // baseline 100
    data->playerData.Crystal = 110;        // the player's own gain: +10
    net.Answer(0, qv::ScriptedAnswer::Reply(PlayerReply(R"({"uuid":12,"crystal":500})")));
    Step();
    // The gain is 110 - 100 = 10, added to the server's 500.
    EXPECT_EQ(data->playerData.Crystal, 510);
    // The second reply knows nothing of the +10 either, and the jump to 500
    // was the server's, not the player's.
    net.Answer(1, qv::ScriptedAnswer::Reply(PlayerReply(R"({"uuid":12,"crystal":500})")));
    Step();
    // The first adoption has to move the second request's baseline by the server's share, from 100
    // to 500, so that the gain is still 510 - 500 = 10. Measured from 100 it would be 410, and the
    // balance would end at 910.
    EXPECT_EQ(data->playerData.Crystal, 510);
}

TEST_F(SignIn, MergedBalancesStayWithin32Bits) {
    GiveAccount(12);
    data->playerData.Crystal = 0;
    client->GetDataPlayerByUUID(nullptr);
    data->playerData.Crystal = 2000000000;
    net.Answer(0, qv::ScriptedAnswer::Reply(PlayerReply(R"({"uuid":12,"crystal":2000000000})")));
    Step();
    // The gain of 2000000000 on top of the server's equal amount makes 4000000000, which is held
    // at the largest 32-bit value. Wrapping round would give -294967296.
    EXPECT_EQ(data->playerData.Crystal, 2147483647);
}
