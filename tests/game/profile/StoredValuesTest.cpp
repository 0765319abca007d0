// The data manager's values kept directly in the encrypted store, and the
// text form of the share date.
#include "game/profile/LocalDateTime.h"
#include "tests/game/profile/ProfileTestSupport.h"

using namespace quelvar;
using namespace quelvar::profile_test;
using namespace std::chrono;

// The setters are checked against the store by literal key. Renaming a key would make values
// already saved by players read as defaults.
TEST_F(ProfileTest, StoredValuesDefaultThenReadBackUnderTheirKeys) {
    DataManager& manager = LaunchAndInit();
    EXPECT_FALSE(manager.isFreeSpinCrystal());
    EXPECT_FALSE(manager.isVideoSpinCrystal());
    EXPECT_FALSE(manager.isFreeSpinCash());
    EXPECT_EQ(manager.languageID(), 0);
    EXPECT_EQ(manager.DateShare(), EARLIEST_DATE_TIME);

    manager.SetisFreeSpinCrystal(true);
    manager.SetisVideoSpinCrystal(true);
    manager.SetisFreeSpinCash(true);
    manager.SetlanguageID(7);
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    EXPECT_TRUE(store.GetBool("isFreeSpinCrystal"));
    EXPECT_TRUE(store.GetBool("isVideoSpinCrystal"));
    EXPECT_TRUE(store.GetBool("isFreeSpinCash"));
    EXPECT_EQ(store.GetInt("languageID"), 7);

    // Another part of the game writing the store directly is seen at once (no cached copy).
    store.SetBool("isVideoSpinCrystal", false);
    // The value goes from 7 to 3 behind the manager's back, and 3 is also what the next launch
    // must find.
    store.SetInt("languageID", 3);
    EXPECT_FALSE(manager.isVideoSpinCrystal());
    EXPECT_EQ(manager.languageID(), 3);

    DataManager& next = LaunchAndInit();  // kept across runs
    EXPECT_TRUE(next.isFreeSpinCrystal());
    EXPECT_TRUE(next.isFreeSpinCash());
    EXPECT_EQ(next.languageID(), 3);
}

TEST_F(ProfileTest, DateShareIsWrittenToDiskAtOnce) {
    DataManager& manager = LaunchAndInit();
    LocalDateTime shared = local_days{2024y / March / 5} + 14h + 7min + 9s;
    manager.SetDateShare(shared);
    // The disk is read with no save call in between, so the setter itself has to write the file.
    EXPECT_EQ(OnDisk("DateShare"), "2024-03-05 14:07:09");
    EXPECT_EQ(manager.DateShare(), shared);

    // An empty text, a text that is no date and a day that does not exist all fall back to the
    // earliest date. 2024 is a leap year, but its February still ends on the 29th.
    for (const char* unreadable : {"", "yesterday", "2024-02-30 10:00:00"}) {
        SecurePrefs::Store().SetString("DateShare", unreadable);
        EXPECT_EQ(manager.DateShare(), EARLIEST_DATE_TIME) << unreadable;
    }
}

TEST(LocalDateTime, TextFormRoundTripsAndRejectsAnythingElse) {
    struct Case {
        LocalDateTime value;
        const char* text;
    };
    // The rows cover the lowest date, a leap day in the last second of the day, and a year's last
    // day at midnight, where the zero time must still be written out.
    const std::vector<Case> valid = {
        {EARLIEST_DATE_TIME, "0001-01-01 00:00:00"},
        {local_days{2024y / February / 29} + 23h + 59min + 59s, "2024-02-29 23:59:59"},
        {local_days{1999y / December / 31}, "1999-12-31 00:00:00"},
    };
    for (const Case& c : valid) {
        EXPECT_EQ(FormatLocalDateTime(c.value), c.text);
        // The zero value is midnight on 1 January 1970, which is none of the rows, so a parser
        // that returned true without writing would be caught.
        LocalDateTime read{};
        EXPECT_TRUE(ParseLocalDateTime(c.text, read)) << c.text;
        EXPECT_EQ(read, c.value) << c.text;
    }
    // Ranges are strict (no 29 February in 2023, no month 13, hour 24 or minute 60), and so is the
    // shape: two digits for the month, a space and not a T in the middle, no blanks around the
    // text, and the time is required.
    for (const char* text : {"2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-01-01 24:00:00",
                             "2024-01-01 10:60:00", "2024-1-01 10:00:00", "2024-01-01T10:00:00",
                             " 2024-01-01 10:00:00", "2024-01-01 10:00:00 ", "2024-01-01", ""}) {
        // A refused text must leave the caller's value as it was, which is checked after each
        // attempt.
        LocalDateTime read = EARLIEST_DATE_TIME;
        EXPECT_FALSE(ParseLocalDateTime(text, read)) << text;
        EXPECT_EQ(read, EARLIEST_DATE_TIME) << text;
    }
    LocalDateTime now = LocalNow();
    EXPECT_GT(now, local_days{2020y / January / 1});
    LocalDateTime back{};
    EXPECT_TRUE(ParseLocalDateTime(FormatLocalDateTime(now), back));
    // The text form ends at seconds, so this equality holds only while LocalNow returns whole
    // seconds.
    EXPECT_EQ(back, now);
}
