// Damaged files: each is rejected, moved aside (never deleted), reported once,
// and the backup is used; nothing crashes.
#include <gtest/gtest.h>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qv::test {
namespace {

// Takes known good store files, damages copies of them in a fresh folder, opens a store there and
// checks its status, values, log lines and the files left behind. The good main file holds
// generation 2 and its backup generation 1, so the generation read back tells which file was
// loaded. The folder identity has to be in place before an encrypted store is opened, because its
// files carry the id of the folder they were written in. One shared helper checks the normal
// recovery, and separate tests cover the cases that end differently, such as another key, no
// usable backup, or a main file that is missing or unreadable.
struct DamageCase {
    std::string name;
    std::string bytes;  // what the main file holds
};

// A store's two good files: the backup (generation 1) and the main file
// (generation 2), and the identity of the folder they were written in (empty
// for the plain store, which has none).
struct GoodPair {
    std::string main;
    std::string backup;
    std::string identity;
};

// Makes a fresh folder the one the good files were written in.
void WriteIdentity(const std::filesystem::path& folder, const GoodPair& good) {
    // An empty identity writes nothing, so the shared helper can call this for the plain store
    // too.
    if (!good.identity.empty()) WriteBytes(folder / "folder-id", good.identity);
}

// Two flushes are needed: the first creates the main file with generation 1, and the second moves
// that file to the backup and writes generation 2. The bytes are read while the store is still
// open, which is fine because nothing is pending after the second flush.
template <class Kind>
GoodPair MakeGoodPair(const std::filesystem::path& folder) {
    auto store = Kind::Open(folder / Kind::FILE_NAME);
    store->SetString("PLAYER_DATA", R"({"uuid":77,"name":"Pilot","medals":[1,2,3]})");
    store->SetBool("IsFirstLaunch", false);
    store->SetInt("generation", 1);
    EXPECT_TRUE(store->Flush());
    store->SetInt("generation", 2);
    EXPECT_TRUE(store->Flush());
    const std::filesystem::path identity = folder / "folder-id";
    return {ReadBytes(store->FilePath()), ReadBytes(store->BackupPath()),
            std::filesystem::exists(identity) ? ReadBytes(identity) : std::string()};
}

// Opens a store whose main file holds the damaged bytes and whose backup is
// good, and checks everything the damage rules promise.
template <class Kind>
void ExpectRecoveredFromBackup(const DamageCase& damage, const GoodPair& good) {
    // Names the damage case in any failure below, since many cases pass through the same checks.
    SCOPED_TRACE(damage.name);
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), good);
    const std::filesystem::path file = folder.Path() / Kind::FILE_NAME;
    WriteBytes(file, damage.bytes);
    WriteBytes(folder.Path() / (std::string(Kind::FILE_NAME) + ".bak"), good.backup);

    QuietLog log;
    auto store = Kind::Open(file);
    EXPECT_EQ(store->Status(), LoadStatus::RecoveredFromBackup) << store->StatusMessage();
    EXPECT_NE(store->StatusMessage().find("damaged"), std::string::npos) << store->StatusMessage();
    // Generation 1 exists only in the backup; a 2 here would mean that the damaged main file had
    // been accepted.
    EXPECT_EQ(store->GetInt("generation"), 1);
    EXPECT_EQ(store->GetString("PLAYER_DATA"), R"({"uuid":77,"name":"Pilot","medals":[1,2,3]})");
    EXPECT_FALSE(store->GetBool("IsFirstLaunch", true));

    // This must be an ASSERT, because the next checks index the first line. It leaves only this
    // helper, so a caller that loops has to test HasFatalFailure itself.
    ASSERT_EQ(log.capture.Lines().size(), 1u);  // reported once
    EXPECT_EQ(log.capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.capture.Lines()[0].text.find(Kind::LOG_TAG), std::string::npos);

    // Opening moves the damaged file away but does not write a replacement; the main file comes
    // back with a later flush that has changes.
    EXPECT_FALSE(std::filesystem::exists(file));
    auto damaged = DamagedFiles(folder.Path(), Kind::FILE_NAME);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(ReadBytes(damaged[0]), damage.bytes);  // kept as it was
    EXPECT_EQ(ReadBytes(store->BackupPath()), good.backup);
}

// Works on its own copy, so the shared good bytes stay intact. Any mask other than zero changes
// the byte, for example 41 xor 80 gives C1 in hexadecimal. The position must lie inside the
// string.
std::string Flipped(std::string bytes, std::size_t at, unsigned char mask) {
    bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ mask);
    return bytes;
}

// The good files are made once for the whole suite and kept as bytes in memory, so the temporary
// folders they came from are no longer needed. The tests share these bytes and must only read
// them, changing copies instead.
class EncryptedDamageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempFolder folder("quelvar-prefs-good");
        good = new GoodPair(MakeGoodPair<EncryptedKind>(folder.Path()));
        TempFolder other("quelvar-prefs-other");
        // A second, valid store under another key, used to tell a foreign file from a damaged one.
        EncryptedPrefs store(other.Path() / "prefs.secure", KEY_B);
        store.SetInt("generation", 2);
        EXPECT_TRUE(store.Flush());
        otherKey = new std::string(ReadBytes(store.FilePath()));
    }
    static void TearDownTestSuite() {
        delete good;
        delete otherKey;
    }
    static GoodPair* good;
    static std::string* otherKey;
};
GoodPair* EncryptedDamageTest::good = nullptr;
std::string* EncryptedDamageTest::otherKey = nullptr;

// Not damage: the file waits, untouched, for its own key (see PrefsNotDamageTest).
TEST_F(EncryptedDamageTest, FileWrittenWithAnotherKeyIsNotSetAside) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    WriteBytes(folder.Path() / "prefs.secure", *otherKey);
    WriteBytes(folder.Path() / "prefs.secure.bak", good->backup);
    QuietLog log;
    {
        EncryptedPrefs store(folder.Path() / "prefs.secure", KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::WrongKey) << store.StatusMessage();
        // The backup beside it would open with this key and holds a generation, yet it must not be
        // used: the main file is not damaged.
        EXPECT_FALSE(store.HasKey("generation"));
    }
    // Checked after the store is destroyed, so the destructor must not have written over the
    // foreign file either.
    EXPECT_EQ(ReadBytes(folder.Path() / "prefs.secure"), *otherKey);
    EXPECT_EQ(ReadBytes(folder.Path() / "prefs.secure.bak"), good->backup);
    EXPECT_TRUE(DamagedFiles(folder.Path(), "prefs.secure").empty());
}

TEST_F(EncryptedDamageTest, TruncatedAtSeveralLengths) {
    const std::size_t size = good->main.size();
    const std::size_t header = EncryptedPrefs::HEADER_BYTES, nonceEnd = header + EncryptedPrefs::NONCE_BYTES;
    // The lengths sit on and next to the boundaries of the format. A cut at header leaves no
    // nonce, one at nonceEnd leaves no ciphertext or tag, and one at size minus TAG_BYTES removes
    // as many bytes as the tag has.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}, header - 1, header, nonceEnd - 1,
          nonceEnd, nonceEnd + 1, size / 2, size - EncryptedPrefs::TAG_BYTES, size - 2, size - 1}) {
        ExpectRecoveredFromBackup<EncryptedKind>(
            {"truncated to " + std::to_string(length), good->main.substr(0, length)}, *good);
    }
    // Here no original byte is lost, but extra data at the end must be rejected as well.
    ExpectRecoveredFromBackup<EncryptedKind>({"one byte appended", good->main + '\0'}, *good);
}

TEST_F(EncryptedDamageTest, EverySingleByteFlipped) {
    // Every position: header (magic, version, key id, folder id), nonce,
    // ciphertext and tag. A flipped key id reads as another key's file, which
    // is left alone rather than set aside; that case has its own test.
    const std::size_t keyIdAt = EncryptedPrefs::MAGIC_BYTES + 2;
    for (std::size_t at = 0; at < good->main.size(); ++at) {
        if (at >= keyIdAt && at < keyIdAt + EncryptedPrefs::KEY_ID_BYTES) continue;
        // The masks flip the lowest bit, the highest bit and all eight bits, so both the smallest
        // and the largest change to a byte are tried.
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            ExpectRecoveredFromBackup<EncryptedKind>(
                {"byte " + std::to_string(at) + " xor " + std::to_string(mask),
                 Flipped(good->main, at, mask)},
                *good);
            // A fatal failure ends only the helper. Without this check the loop would go on to
            // report the remaining positions, three masks each.
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(EncryptedDamageTest, BothFilesDamagedStartsEmptyAndKeepsBoth) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    const std::filesystem::path file = folder.Path() / "prefs.secure";
    const std::string badMain = Flipped(good->main, good->main.size() - 1, 0x01);
    // The two files are damaged in different ways, one by a changed last byte and one by
    // truncation, so their copies can be told apart below.
    const std::string badBackup = good->backup.substr(0, 20);
    WriteBytes(file, badMain);
    WriteBytes(folder.Path() / "prefs.secure.bak", badBackup);

    QuietLog log;
    {
        EncryptedPrefs store(file, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::DamagedStartedEmpty);
        EXPECT_FALSE(store.HasKey("generation"));
        // Two files are set aside, but the player's one incident still gives a single log line.
        EXPECT_EQ(log.capture.Lines().size(), 1u);
        EXPECT_TRUE(log.capture.HasErrors());
        EXPECT_NE(store.StatusMessage().find("started empty"), std::string::npos) << store.StatusMessage();

        store.SetInt("generation", 10);  // the game carries on
        EXPECT_TRUE(store.Flush());
    }
    // The lookup for the main name must not also count the damaged backup, whose name begins with
    // the same text; each search has to find exactly one file.
    auto damagedMain = DamagedFiles(folder.Path(), "prefs.secure");
    auto damagedBackup = DamagedFiles(folder.Path(), "prefs.secure.bak");
    ASSERT_EQ(damagedMain.size(), 1u);
    ASSERT_EQ(damagedBackup.size(), 1u);
    EXPECT_EQ(ReadBytes(damagedMain[0]), badMain);
    EXPECT_EQ(ReadBytes(damagedBackup[0]), badBackup);
    // The status describes the latest opening only. The files set aside earlier remain in the
    // folder but no longer affect it.
    EncryptedPrefs reopened(file, KEY_A);
    EXPECT_EQ(reopened.Status(), LoadStatus::Ok);
    EXPECT_EQ(reopened.GetInt("generation"), 10);
}

TEST_F(EncryptedDamageTest, DamagedWithoutBackupStartsEmpty) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    // No backup is written in this test, so the outcome must match the case where both files are
    // damaged.
    WriteBytes(folder.Path() / "prefs.secure", Flipped(good->main, good->main.size() - 1, 0x01));
    QuietLog log;
    EncryptedPrefs store(folder.Path() / "prefs.secure", KEY_A);
    EXPECT_EQ(store.Status(), LoadStatus::DamagedStartedEmpty);
    EXPECT_EQ(log.capture.Lines().size(), 1u);
    EXPECT_EQ(DamagedFiles(folder.Path(), "prefs.secure").size(), 1u);
}

TEST_F(EncryptedDamageTest, RecoveredStoreRewritesTheMainFileOnItsNextFlush) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    const std::filesystem::path file = folder.Path() / "prefs.secure";
    WriteBytes(file, good->main.substr(0, 30));
    WriteBytes(folder.Path() / "prefs.secure.bak", good->backup);
    QuietLog log;
    {
        EncryptedPrefs store(file, KEY_A);
        ASSERT_EQ(store.Status(), LoadStatus::RecoveredFromBackup);
        store.SetInt("generation", 3);
        // The damaged main file was moved aside on opening, so this flush finds no main file to
        // turn into a backup, and the generation 1 backup survives it.
        EXPECT_TRUE(store.Flush());
    }
    EncryptedPrefs store(file, KEY_A);
    EXPECT_EQ(store.Status(), LoadStatus::Ok);
    EXPECT_EQ(store.GetInt("generation"), 3);
    EXPECT_EQ(ReadBytes(store.BackupPath()), good->backup);  // the recovered backup is still there
    EXPECT_EQ(DamagedFiles(folder.Path(), "prefs.secure").size(), 1u);
    // The count covers both openings: the first reports the damage and the second, which finds a
    // good file, adds nothing.
    EXPECT_EQ(log.capture.Lines().size(), 1u);
}

TEST_F(EncryptedDamageTest, MissingMainFileWithGoodBackupIsNotAnError) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    WriteBytes(folder.Path() / "prefs.secure.bak", good->backup);
    QuietLog log;
    EncryptedPrefs store(folder.Path() / "prefs.secure", KEY_A);
    EXPECT_EQ(store.Status(), LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store.GetInt("generation"), 1);
    // The status equals that of a recovery from damage, but nothing was lost to damage here, so
    // the single line logged must be below error level.
    EXPECT_FALSE(log.capture.HasErrors());
    EXPECT_EQ(log.capture.Lines().size(), 1u);
}

TEST_F(EncryptedDamageTest, UnreadableFileIsLeftAloneAndTheBackupUnused) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    // A directory under the file's name makes reading fail whatever rights the test runs with,
    // which removing read permission would not do for root.
    std::filesystem::create_directory(folder.Path() / "prefs.secure");  // cannot be read as a file
    WriteBytes(folder.Path() / "prefs.secure.bak", good->backup);
    QuietLog log;
    EncryptedPrefs store(folder.Path() / "prefs.secure", KEY_A);
    // A failed read says nothing about the contents, so this is a status of its own: the entry is
    // not moved aside, and the good backup is not loaded in its place.
    EXPECT_EQ(store.Status(), LoadStatus::ReadFailed) << store.StatusMessage();
    EXPECT_EQ(log.capture.Lines().size(), 1u);
    EXPECT_TRUE(DamagedFiles(folder.Path(), "prefs.secure").empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "prefs.secure"));
}

TEST_F(EncryptedDamageTest, RepeatedDamageNeverOverwritesAnEarlierDamagedFile) {
    TempFolder folder("quelvar-prefs-damage");
    WriteIdentity(folder.Path(), *good);
    const std::filesystem::path file = folder.Path() / "prefs.secure";
    QuietLog log;
    for (int round = 0; round < 3; ++round) {
        // The masks are 1, 2 and 4 for the three rounds, so each damaged file has different
        // contents and an overwritten one would be missed below. Each round can write the main
        // file anew because the store before it moved its predecessor aside.
        WriteBytes(file, Flipped(good->main, 20, static_cast<unsigned char>(1 << round)));
        EncryptedPrefs store(file, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::DamagedStartedEmpty);
    }
    auto damaged = DamagedFiles(folder.Path(), "prefs.secure");
    ASSERT_EQ(damaged.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : damaged) contents.push_back(ReadBytes(path));
    std::sort(contents.begin(), contents.end());
    // After sorting, equal contents would be neighbours. std::unique returning the end means it
    // found none, so all three files are distinct.
    EXPECT_EQ(std::unique(contents.begin(), contents.end()), contents.end());
}

// Unlike the encrypted suite, this one builds its good files in SetUp, into a folder that lives as
// long as the fixture.
class PlainDamageTest : public ::testing::Test {
protected:
    void SetUp() override { good = MakeGoodPair<PlainKind>(folder.Path()); }
    TempFolder folder{"quelvar-prefs-good"};
    GoodPair good;
};

TEST_F(PlainDamageTest, TruncatedOrNotAPreferenceDocument) {
    // Most of these are well-formed JSON that breaks a rule of the format, and one bad value
    // rejects the whole file. 2147483648 is one more than an int32_t can hold, and 1e300 is far
    // above the largest float, about 3.4e38. A newer version number is treated like damage too.
    std::vector<DamageCase> cases = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n"},
        {"not an object", "[1,2,3]"},
        {"no values", R"({"version":1})"},
        {"values not an object", R"({"version":1,"values":[]})"},
        {"newer version", R"({"version":2,"values":{}})"},
        {"null value", R"({"version":1,"values":{"a":null}})"},
        {"nested value", R"({"version":1,"values":{"a":{"b":1}}})"},
        {"integer out of range", R"({"version":1,"values":{"a":2147483648}})"},
        {"float out of range", R"({"version":1,"values":{"a":1e300}})"},
    };
    const std::size_t size = good.main.size();
    for (std::size_t length : {std::size_t{1}, std::size_t{10}, size / 2, size - 3, size - 2}) {
        cases.push_back({"truncated to " + std::to_string(length), good.main.substr(0, length)});
    }
    // Each case runs in a folder of its own inside the helper, so the damaged files it leaves
    // cannot add to the counts of the next case.
    for (const auto& damage : cases) ExpectRecoveredFromBackup<PlainKind>(damage, good);
}

}  // namespace
}  // namespace qv::test
