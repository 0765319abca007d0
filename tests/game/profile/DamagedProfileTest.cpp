// A stored profile that cannot be read is kept aside, reported once, and the
// game goes on with a new player; the kept text survives everything after.
#include "tests/game/profile/ProfileTestSupport.h"

using namespace quelvar;
using namespace quelvar::profile_test;

// Each damaged text gets its own emptied store and its own launch, so the five cases stay
// independent and each copy lands under the first numbered key.
TEST_F(ProfileTest, UnreadableProfileIsKeptAsideReportedOnceAndANewPlayerStarts) {
    // Every text carries a SECRET marker, so the log check below can tell when profile content
    // leaks into a message.
    const std::vector<std::string> damaged = {
        R"({"fbID":"SECRET-1","crystal":5000)",              // cut short
        R"({"fbID":"SECRET-2","crystal":"5000"})",           // wrong type
        R"({"fbID":"SECRET-3","medals":[{"slot":"one"}]})",  // wrong type, nested
        R"({"fbID":"SECRET-4","crystal":99999999999})",      // out of range
        R"(["SECRET-5"])",                                   // not an object
    };
    for (const std::string& text : damaged) {
        // Without this the copy kept by the previous pass would still hold number 1, and the next
        // one would be stored under number 2.
        SecurePrefs::Store().DeleteAll();
        StoreBeforeLaunch(PLAYER_DATA_KEY, text);
        // Opened before the launch so that messages written during Init are caught.
        qv::LogCapture log;
        DataManager& manager = Launch();
        int callbacks = 0;
        manager.Init([&] { ++callbacks; });

        EXPECT_EQ(callbacks, 1) << text;
        EXPECT_EQ(manager.ProfileStatus(), ProfileLoadStatus::DamagedNewPlayer) << text;
        EXPECT_EQ(manager.DamagedProfileKey(), "PLAYER_DATA_DAMAGED_1");
        EXPECT_EQ(manager.playerData.Crystal, 100);
        // Nothing saves or steps a frame between Init and this read, so Init itself must have
        // flushed the copy.
        EXPECT_EQ(OnDisk("PLAYER_DATA_DAMAGED_1"), text);  // on disk at once
        // The text is moved, not duplicated: its old key is gone, and the new player is not stored
        // yet.
        EXPECT_FALSE(OnDisk(PLAYER_DATA_KEY).has_value());

        int errors = 0;
        for (const qv::LogLine& line : log.Lines()) {
            if (line.level == qv::LogLevel::Error) ++errors;
            EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
        }
        EXPECT_EQ(errors, 1) << text;
        EXPECT_TRUE(log.Contains("PLAYER_DATA_DAMAGED_1")) << text;
    }
}

TEST_F(ProfileTest, KeptTextSurvivesLaterSavesAndASecondDamageIsKeptBesideIt) {
    const std::string firstDamage = R"({"crystal":"first"})";
    StoreBeforeLaunch(PLAYER_DATA_KEY, firstDamage);
    DataManager& first = LaunchAndInit();
    first.playerData.Crystal = 321;
    first.SaveData();
    world->SendApplicationPause(true);

    // Launching destroys the previous world, so `first` must not be used from here on.
    DataManager& second = LaunchAndInit();  // the new profile loads cleanly
    EXPECT_EQ(second.ProfileStatus(), ProfileLoadStatus::Loaded);
    EXPECT_EQ(second.playerData.Crystal, 321);
    // The copy from the first run is still on disk, but the key only tells of damage met in the
    // current run.
    EXPECT_TRUE(second.DamagedProfileKey().empty());

    const std::string secondDamage = R"({"crystal":"second"})";
    StoreBeforeLaunch(PLAYER_DATA_KEY, secondDamage);
    DataManager& third = LaunchAndInit();
    // Number 1 is taken by the first copy, so the second goes to the next number instead of
    // overwriting it.
    EXPECT_EQ(third.DamagedProfileKey(), "PLAYER_DATA_DAMAGED_2");
    third.SaveData();

    EXPECT_EQ(OnDisk("PLAYER_DATA_DAMAGED_1"), firstDamage);
    EXPECT_EQ(OnDisk("PLAYER_DATA_DAMAGED_2"), secondDamage);
    EXPECT_TRUE(OnDisk(PLAYER_DATA_KEY).has_value());
}
