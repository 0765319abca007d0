// When the profile is written, and how the game server's copy is adopted.
#include <nlohmann/json.hpp>

#include "game/profile/ProfileJson.h"
#include "tests/game/profile/ProfileTestSupport.h"

using namespace quelvar;
using namespace quelvar::profile_test;

namespace {
// Throws when nothing is stored or the crystal key is missing, which fails the calling test
// instead of comparing a made-up number.
int32_t CrystalOf(const std::optional<std::string>& stored) {
    return nlohmann::json::parse(stored.value()).at("crystal").get<int32_t>();
}
}  // namespace

TEST_F(ProfileTest, PauseFocusLossFocusGainAndQuitSaveButResumingDoesNot) {
    struct Case {
        const char* event;
        // A plain function pointer, so the lambdas in the table cannot capture and get the world
        // passed in.
        void (*send)(qv::World&);
        bool saves;
    };
    const std::vector<Case> cases = {
        {"pause(true)", [](qv::World& w) { w.SendApplicationPause(true); }, true},
        {"pause(false)", [](qv::World& w) { w.SendApplicationPause(false); }, false},
        {"focus(true)", [](qv::World& w) { w.SendApplicationFocus(true); }, true},
        // A desktop window losing focus is the player walking away.
        {"focus(false)", [](qv::World& w) { w.SendApplicationFocus(false); }, true},
        {"quit", [](qv::World& w) { w.SendApplicationQuit(); }, true},
    };
    for (const Case& c : cases) {
        // Removes what the previous case saved. Otherwise pause(false) would find an old profile
        // and look as if it had saved.
        SecurePrefs::Store().DeleteAll();
        SecurePrefs::Store().Flush();
        DataManager& manager = LaunchAndInit();
        Step();
        // Changed in memory only, so finding 777 on disk proves that the event wrote the current
        // state.
        manager.playerData.Crystal = 777;
        c.send(*world);
        std::optional<std::string> stored = OnDisk(PLAYER_DATA_KEY);
        EXPECT_EQ(stored.has_value(), c.saves) << c.event;
        if (stored) {
            EXPECT_EQ(CrystalOf(stored), 777) << c.event;
        }
    }
}

TEST_F(ProfileTest, ResetDataStartsANewPlayerAndSavesIt) {
    DataManager& manager = LaunchAndInit();
    manager.playerData.Crystal = 5000;
    manager.playerData.fbID = "fb-1";
    manager.playerData.Ships->push_back(3);
    manager.SaveData();

    // The store holds 5000 from the save above, and no save follows this call, so the 100 read
    // back at the end must have been written by ResetData itself.
    manager.ResetData();
    EXPECT_EQ(manager.playerData.Crystal, 100);
    EXPECT_TRUE(manager.playerData.fbID.empty());
    // The bought ship is gone: the new player gets a fresh list instead of the old one with values
    // changed.
    EXPECT_EQ(*manager.playerData.Ships, (std::vector<int32_t>{1}));
    EXPECT_EQ(manager.playerData.medals[0].slot, 1);
    EXPECT_EQ(CrystalOf(OnDisk(PLAYER_DATA_KEY)), 100);
}

TEST_F(ProfileTest, SyncDataAdoptsTheServerCopyWholeAndSavesIt) {
    DataManager& manager = LaunchAndInit();
    // The local amounts are higher than the server's, 999 against 120 and 50 against 3. The lower
    // ones must win, which shows that the copy replaces the profile and nothing is merged.
    manager.playerData.Crystal = 999;
    manager.playerData.Cash = 50;
    manager.playerData.Ships->push_back(2);
    manager.playerData.AddMedal(6);
    // Shares the lists of the profile about to be replaced. SyncData must give the profile new
    // lists rather than refill these.
    UserRanking ownEntry(manager.playerData);

    PlayerDataSave server;
    server.uuid = 31;
    server.androidID = "and-31";
    server.deviceID = "dev-31";
    server.lastName = "Okoro";
    server.cash = 3;
    server.crystal = 120;
    server.bestScore = 4000;
    server.ships = {1, 5};
    Medal medal(2, true);
    medal.slot = 3;
    server.medals = {medal};
    server.dailyBonusDate = 6;
    server.hasReward = true;
    manager.SyncData(server);

    const PlayerData& player = manager.playerData;
    EXPECT_EQ(player.uuid, 31);
    EXPECT_EQ(player.androidID, "and-31");
    EXPECT_EQ(player.deviceID, "dev-31");  // adopted from the server, only never stored
    EXPECT_EQ(player.Cash, 3);
    EXPECT_EQ(player.Crystal, 120);
    EXPECT_EQ(player.BestScore, 4000);
    EXPECT_EQ(*player.Ships, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(*player.medals, std::vector<Medal>{medal});
    EXPECT_EQ(player.dailyBonusDate, 6);
    EXPECT_TRUE(player.hasReward);
    EXPECT_EQ(ownEntry.ships.size(), 2u);  // an entry of the old profile keeps the old lists

    // Read without a SaveData call in between, so SyncData saves what it adopts.
    nlohmann::json stored = nlohmann::json::parse(OnDisk(PLAYER_DATA_KEY).value());
    EXPECT_EQ(stored.at("uuid"), 31);
    EXPECT_EQ(stored.at("crystal"), 120);
    EXPECT_EQ(stored.at("ships"), nlohmann::json::parse("[1,5]"));
}

// A server copy without medals is treated like a new player, with the starter medal in slot 1. A
// stored profile without medals gets it in slot 0 instead.
TEST_F(ProfileTest, SyncDataGivesAServerCopyWithoutMedalsTheStarterMedalEquipped) {
    DataManager& manager = LaunchAndInit();
    manager.SyncData(PlayerDataSave{});
    ASSERT_EQ(manager.playerData.medals.size(), 1u);
    EXPECT_EQ(manager.playerData.medals[0].id, 1);
    EXPECT_TRUE(manager.playerData.medals[0].complete);
    EXPECT_EQ(manager.playerData.medals[0].slot, 1);
}

// The perk survives if either side has it. A report is due only when the player has it here and
// the server does not, which is the first row; in the other rows the server already knows or there
// is nothing to tell.
TEST_F(ProfileTest, SyncDataKeepsTheAllItemsPerkAndReportsItOnceForTheAdoptedAccount) {
    struct Case {
        bool local, server, expected;
        int reports;
    };
    const std::vector<Case> cases = {
        {true, false, true, 1},
        {true, true, true, 0},
        {false, true, true, 0},
        {false, false, false, 0},
    };
    for (const Case& c : cases) {
        DataManager& manager = LaunchAndInit();
        std::vector<int64_t> reportedFor;
        // Notes the uuid at the moment of the call. Getting 88 shows that the server's account is
        // adopted before the purchase is reported, so it is credited to that account.
        ProfileSeams::buyFullItem = [&] { reportedFor.push_back(manager.playerData.uuid); };
        manager.playerData.IsFullItems = c.local;
        PlayerDataSave server;
        server.uuid = 88;
        server.isFullItems = c.server;
        manager.SyncData(server);

        EXPECT_EQ(bool(manager.playerData.IsFullItems), c.expected) << c.local << "/" << c.server;
        // Builds a list of `reports` copies of 88: one entry for the first row and an empty list
        // for the others.
        EXPECT_EQ(reportedFor, std::vector<int64_t>(c.reports, 88)) << c.local << "/" << c.server;
        EXPECT_EQ(nlohmann::json::parse(OnDisk(PLAYER_DATA_KEY).value()).at("isFullItems"), c.expected);
    }
}

TEST_F(ProfileTest, AnUnwiredServerClientIsSkippedAndReportedOnce) {
    DataManager& manager = LaunchAndInit();
    qv::LogCapture log;
    manager.playerData.IsFullItems = true;
    for (int i = 0; i < 3; ++i) {
        // Each copy lacks the perk, so each round wants to report it again. The unset hook is
        // skipped every time, the perk stays, and the log gets a single message instead of three.
        manager.SyncData(PlayerDataSave{});  // the server keeps missing the perk
        EXPECT_TRUE(manager.playerData.IsFullItems);
    }
    EXPECT_EQ(log.Count("buyFullItem is not wired"), 1);
}
