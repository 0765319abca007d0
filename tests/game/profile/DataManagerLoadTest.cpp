// Start-up: the first launch, loading a stored profile, the starter medal of a
// stored profile without medals, the support flags, and saves that must not
// write before there is a profile.
#include <nlohmann/json.hpp>

#include "game/profile/ProfileJson.h"
#include "tests/game/profile/ProfileTestSupport.h"

using namespace quelvar;
using namespace quelvar::profile_test;

// A new player exists in memory as soon as Init returns, but the store gets its first profile from
// an explicit save. Until then another launch would again be a first launch.
TEST_F(ProfileTest, FirstLaunchIsANewPlayerAndNothingIsStoredUntilTheFirstSave) {
    DataManager& manager = Launch();
    int callbacks = 0;
    manager.Init([&] { ++callbacks; });

    EXPECT_EQ(callbacks, 1);  // within Init
    EXPECT_EQ(manager.ProfileStatus(), ProfileLoadStatus::NewPlayer);
    const PlayerData& player = manager.playerData;
    EXPECT_EQ(player.uuid, DataManager::UUID_DEFAULT);
    EXPECT_EQ(player.Crystal, 100);
    EXPECT_EQ(player.Cash, 0);
    EXPECT_EQ(player.BestScore, 0);
    EXPECT_FALSE(player.IsRemoveAds);
    EXPECT_FALSE(player.IsFullItems);
    EXPECT_EQ(*player.Ships, (std::vector<int32_t>{1}));
    ASSERT_EQ(player.medals.size(), 1u);
    EXPECT_EQ(player.medals[0].id, 1);
    EXPECT_TRUE(player.medals[0].complete);
    // A new player's starter medal is equipped in slot 1, unlike the one added to a stored profile
    // without medals, which gets slot 0.
    EXPECT_EQ(player.medals[0].slot, 1);
    EXPECT_TRUE(player.mails.empty());
    EXPECT_TRUE(player.rewards.empty());
    EXPECT_EQ(player.dailyBonusDate, 0);
    EXPECT_FALSE(player.hasReward);
    EXPECT_TRUE(player.Name().empty());

    // Running frames alone must not write the profile, so the missing key is checked after a few
    // of them.
    Step(3);
    EXPECT_FALSE(OnDisk(PLAYER_DATA_KEY).has_value());
    EXPECT_TRUE(manager.SaveData());
    EXPECT_TRUE(OnDisk(PLAYER_DATA_KEY).has_value());
}

// Fields are set to values that differ from a new player's, so one that is dropped on the way to
// disk or back shows up as a mismatch instead of passing as a default.
TEST_F(ProfileTest, SaveThenLoadKeepsEveryFieldButDeviceIdAndWaitingReward) {
    DataManager& first = LaunchAndInit();
    PlayerData& player = first.playerData;
    // Larger than 32 bits can hold, so a narrowing anywhere between memory, JSON and back would
    // change it.
    player.uuid = 123456789012345;
    player.fbID = "fb-1";
    player.iosID = "ios-2";
    player.androidID = "and-3";
    player.deviceID = "dev-4";
    player.firstName = "Ada";
    player.lastName = "Okoro";
    player.email = "ada@example.invalid";
    player.country = "NG";
    player.Cash = 77;
    player.Crystal = 4321;
    player.BestScore = 65000;
    player.IsRemoveAds = true;
    player.IsFullItems = true;
    player.mails = {{1, "Title", "Body", 99}};
    player.rewards = {{2, RewardType{3}, 50, "2024-02-03", 9}};
    Medal medal(5, true);
    medal.missions = {{8, 2, 3}};
    medal.slot = 2;
    // Appended after the starter medal, so the round trip covers two medals, in slots 1 and 2, and
    // their order.
    player.medals->push_back(medal);
    *player.Ships = {1, 2, 4};
    player.lastLogin = "2024-06-07 08:09:10";
    player.dailyBonusDate = 4;
    player.hasReward = true;
    ASSERT_TRUE(first.SaveData());
    // These are real copies, taken now because `player` refers into the first world, which the
    // second launch destroys. The medals are copied out of the shared list for the same reason.
    const std::vector<Mail> mails = player.mails;
    const std::vector<QKReward> rewards = player.rewards;
    const std::vector<Medal> medals = *player.medals;

    nlohmann::json stored = nlohmann::json::parse(OnDisk(PLAYER_DATA_KEY).value());
    // These counts belong to the stored format although the test sets none of them. The lookup
    // throws on a missing key, so the loop checks that each one is present as well as zero.
    for (const char* count :
         {"fullWeaponCount", "extraPowerCount", "bompCount", "shieldCount", "convoyShipCount",
          "extraHealthCount", "skipWaveCount", "extraLifeCount", "protectedSatCount"}) {
        EXPECT_EQ(stored.at(count), 0) << count;
    }

    DataManager& second = LaunchAndInit();
    const PlayerData& loaded = second.playerData;
    EXPECT_EQ(second.ProfileStatus(), ProfileLoadStatus::Loaded);
    EXPECT_EQ(loaded.uuid, 123456789012345);
    EXPECT_EQ(loaded.fbID, "fb-1");
    EXPECT_EQ(loaded.iosID, "ios-2");
    EXPECT_EQ(loaded.androidID, "and-3");
    // It was set to "dev-4" before the save, so an empty value shows that the device id does not
    // make the round trip.
    EXPECT_EQ(loaded.deviceID, "");
    EXPECT_EQ(loaded.firstName, "Ada");
    EXPECT_EQ(loaded.lastName, "Okoro");
    EXPECT_EQ(loaded.email, "ada@example.invalid");
    EXPECT_EQ(loaded.country, "NG");
    EXPECT_EQ(loaded.Cash, 77);
    EXPECT_EQ(loaded.Crystal, 4321);
    EXPECT_EQ(loaded.BestScore, 65000);
    EXPECT_TRUE(loaded.IsRemoveAds);
    EXPECT_TRUE(loaded.IsFullItems);
    EXPECT_EQ(loaded.mails, mails);
    EXPECT_EQ(loaded.rewards, rewards);
    EXPECT_EQ(*loaded.medals, medals);
    EXPECT_EQ(*loaded.Ships, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(loaded.lastLogin, "2024-06-07 08:09:10");
    EXPECT_EQ(loaded.dailyBonusDate, 4);
    // It was true when saved; a waiting reward is not carried over into the next run.
    EXPECT_FALSE(loaded.hasReward);
}

// An empty list, a missing key and an explicit null are all treated alike: none is damage, and
// each leads to one completed starter medal. It stays in slot 0, so loading does not equip
// anything for the player, while the other stored values, such as the 5 crystals, are kept.
TEST_F(ProfileTest, StoredProfileWithoutMedalsGetsTheStarterMedalUnequipped) {
    for (const char* text :
         {R"({"crystal":5,"medals":[]})", R"({"crystal":5})", R"({"crystal":5,"medals":null})"}) {
        StoreBeforeLaunch(PLAYER_DATA_KEY, text);
        DataManager& manager = LaunchAndInit();
        ASSERT_EQ(manager.playerData.medals.size(), 1u) << text;
        EXPECT_EQ(manager.playerData.medals[0].id, 1);
        EXPECT_TRUE(manager.playerData.medals[0].complete);
        EXPECT_EQ(manager.playerData.medals[0].slot, 0) << text;
        EXPECT_EQ(manager.playerData.Crystal, 5);
    }
}

TEST_F(ProfileTest, InitClearsEightSupportFlagsAndKeepsSkipWaveAndFullItems) {
    DataManager& manager = Launch();
    // All ten flags are raised before Init, so each false afterwards must come from Init clearing
    // it and each true from Init leaving it alone.
    for (qv::ObscuredBool* flag :
         {&manager.isBuyBulletDrop, &manager.isFullWeapon, &manager.isBomb, &manager.isShield,
          &manager.isBuyHpDrop, &manager.isConvoyShip, &manager.isProtectedSat, &manager.isExtralife,
          &manager.isSkipWave, &manager.isFullItems}) {
        *flag = true;
    }
    manager.Init(nullptr);
    EXPECT_FALSE(manager.isBuyBulletDrop);
    EXPECT_FALSE(manager.isFullWeapon);
    EXPECT_FALSE(manager.isBomb);
    EXPECT_FALSE(manager.isShield);
    EXPECT_FALSE(manager.isBuyHpDrop);
    EXPECT_FALSE(manager.isConvoyShip);
    EXPECT_FALSE(manager.isProtectedSat);
    EXPECT_FALSE(manager.isExtralife);
    EXPECT_TRUE(manager.isSkipWave);
    EXPECT_TRUE(manager.isFullItems);
}

TEST_F(ProfileTest, NothingIsWrittenBeforeTheProfileIsLoaded) {
    // 900 differs from the 100 of a new player, so a save that overwrote the store with defaults
    // would be noticed.
    const std::string stored = R"({"crystal":900})";
    StoreBeforeLaunch(PLAYER_DATA_KEY, stored);
    DataManager& manager = Launch();
    qv::LogCapture log;

    // These events can arrive before Init. If they saved at that point, an empty profile would
    // replace the stored one.
    world->SendApplicationFocus(true);
    world->SendApplicationPause(true);
    world->SendApplicationQuit();
    EXPECT_FALSE(log.HasErrors());  // the application's own events just wait for a profile
    // An explicit early save is refused and logged, while the events above were skipped silently.
    // Callers can tell from the false result that nothing was written.
    EXPECT_FALSE(manager.SaveData());
    EXPECT_EQ(log.Count("SaveData before the profile is loaded"), 1);
    EXPECT_EQ(OnDisk(PLAYER_DATA_KEY), stored);

    // The refused saves leave loading intact: Init still reads the stored 900.
    manager.Init(nullptr);
    EXPECT_EQ(manager.playerData.Crystal, 900);
}

// The 250 crystals are never saved, so a second Init that loaded again would find nothing stored
// and fall back to 100. The callback must still run, since a caller may be waiting for it.
TEST_F(ProfileTest, ASecondInitKeepsTheProfileInMemory) {
    DataManager& manager = LaunchAndInit();
    manager.playerData.Crystal = 250;
    int callbacks = 0;
    manager.Init([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(manager.playerData.Crystal, 250);
}

TEST_F(ProfileTest, IsConnectFacebookWhenNoPlatformIdIsSet) {
    // Without Init there is no profile to judge, and the answer is false even though the ids are
    // still unset.
    EXPECT_FALSE(Launch().IsConnectFacebook());  // no profile yet
    struct Case {
        const char *fbID, *androidID, *iosID, *deviceID;
        bool expected;
    };
    // The three platform ids decide, not fbID: the last row has no fbID and expects true, while
    // the fourth has one and expects false because deviceID is set. One non-empty platform id is
    // enough for false.
    const std::vector<Case> cases = {
        {"10001", "", "", "", true},
        {"10001", "and-1", "", "", false},
        {"10001", "", "ios-1", "", false},
        {"10001", "", "", "dev-1", false},
        {"", "and-1", "ios-1", "dev-1", false},
        {"", "", "", "", true},
    };
    // This launch replaces the world used for the check above; all rows then share one manager, so
    // each row sets all four ids.
    DataManager& manager = LaunchAndInit();
    for (const Case& c : cases) {
        manager.playerData.fbID = c.fbID;
        manager.playerData.androidID = c.androidID;
        manager.playerData.iosID = c.iosID;
        manager.playerData.deviceID = c.deviceID;
        EXPECT_EQ(manager.IsConnectFacebook(), c.expected)
            << c.fbID << "/" << c.androidID << "/" << c.iosID << "/" << c.deviceID;
    }
}

TEST_F(ProfileTest, ChangeNameRankingRenamesTheFirstMatchInBothLists) {
    DataManager& manager = LaunchAndInit();
    manager.ChangeNameRanking(5, "Nobody");  // empty lists: nothing to do
    auto entry = [](int64_t uuid, const char* name) {
        UserRanking ranking;
        ranking.uuid = uuid;
        ranking.name = name;
        return ranking;
    };
    // Two entries share uuid 5, at positions 1 and 2. The search stops at the first match in each
    // list, so "a" is renamed and "c" stays. The crystal list also holds uuid 5, to show that it
    // is left out of the renaming.
    manager.rankingData = {entry(7, "b"), entry(5, "a"), entry(5, "c")};
    manager.rankingFBData = {entry(5, "d"), entry(9, "e")};
    manager.rankingCrystalData = {entry(5, "f")};

    manager.ChangeNameRanking(5, "Ada Okoro");

    EXPECT_EQ(manager.rankingData[0].name, "b");
    EXPECT_EQ(manager.rankingData[1].name, "Ada Okoro");
    EXPECT_EQ(manager.rankingData[2].name, "c");
    EXPECT_EQ(manager.rankingFBData[0].name, "Ada Okoro");
    EXPECT_EQ(manager.rankingFBData[1].name, "e");
    EXPECT_EQ(manager.rankingCrystalData[0].name, "f");
}
