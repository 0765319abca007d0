// Files that are not damaged must never be treated as damaged: a store under
// another cipher key and a file that cannot be read are left exactly as they
// are (nothing read, nothing written), while a store copied in from another
// data folder is recognised as foreign, set aside and replaced by the backup.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/prefs/DataFolder.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace qv::test;

namespace {

// Paths in the folder whose names start with "<fileName>.<label>-".
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& folder, const std::string& name,
                                            const std::string& label) {
    // Directory order is unspecified, so the result has no fixed order; callers here check the
    // size before they use the first element.
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The label follows the full name directly: for "prefs.secure" and "damaged", the
        // name "prefs.secure.bak.damaged-1" does not match, which keeps the main file's set-aside
        // copies apart from the backup's.
        if (entry.path().filename().string().rfind(name + "." + label + "-", 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// Opens a new store for each generation, so each save comes from a store that first loaded the
// previous one. After generations 1 to 2 the main file holds 2 and the backup holds 1, and several
// tests count on exactly that pair. A single generation leaves no backup yet, which lets tests put
// a folder under the backup's name.
void WriteGenerations(const std::filesystem::path& file, const char* cipherKey, int from, int to) {
    for (int generation = from; generation <= to; ++generation) {
        EncryptedPrefs store(file, cipherKey);
        store.SetInt("generation", generation);
        // A fatal assertion needs a function returning void and leaves only this helper; the
        // calling test carries on, with the failure recorded.
        ASSERT_TRUE(store.Flush());
    }
}

// Members are initialised in the order they are declared, so the folder must stay above the two
// paths built from it. GoogleTest builds a new fixture for each test, so no state passes from one
// test to the next.
struct PrefsNotDamage : ::testing::Test {
    TempFolder folder{"quelvar-prefs-notdamage"};
    std::filesystem::path file = folder.Path() / "prefs.secure";
    std::filesystem::path backup = folder.Path() / "prefs.secure.bak";
};

// Snapshots both files, opens them with the wrong key, tries to save both by Flush and by closing,
// then compares. The comparison stands after the inner block because the destructor is a second
// chance to write.
TEST_F(PrefsNotDamage, AStoreUnderAnotherKeyIsLeftUntouchedAndComesBackWithItsKey) {
    WriteGenerations(file, KEY_B, 1, 2);
    const std::string mainBytes = ReadBytes(file), backupBytes = ReadBytes(backup);
    // The listing catches what comparing bytes would miss: an added file, such as a temporary or a
    // set-aside copy.
    const auto before = ListFolder(folder.Path());
    {
        // Declared before the store and so destroyed after it, which keeps the echo off while the
        // store closes.
        QuietLog log;
        EncryptedPrefs store(file, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::WrongKey) << store.StatusMessage();
        EXPECT_NE(store.StatusMessage().find("another cipher key"), std::string::npos) << store.StatusMessage();
        EXPECT_FALSE(store.HasKey("generation"));
        store.SetInt("generation", 50);  // the game plays on in memory...
        EXPECT_FALSE(store.Flush());     // ...but never saves over the player's file
        // Counted after the refused Flush, so loading and saving together may report the problem
        // only once.
        EXPECT_EQ(log.capture.Count("[EncryptedPrefs]"), 1);
        EXPECT_TRUE(log.capture.HasErrors());
    }  // nor on close
    EXPECT_EQ(ReadBytes(file), mainBytes);
    EXPECT_EQ(ReadBytes(backup), backupBytes);
    EXPECT_EQ(ListFolder(folder.Path()), before);
    // Reading 2 with status Ok shows that the main file itself was usable; a value from the backup
    // would have been 1, and the in-memory 50 would mean a save got through.
    EncryptedPrefs rightKey(file, KEY_B);
    EXPECT_EQ(rightKey.Status(), LoadStatus::Ok);
    EXPECT_EQ(rightKey.GetInt("generation"), 2);
}

TEST_F(PrefsNotDamage, ABackupUnderAnotherKeyIsLeftUntouchedToo) {
    WriteGenerations(file, KEY_B, 1, 2);
    // With the main file gone, the backup is the only store left to load, so the WrongKey status
    // below must come from it.
    std::filesystem::remove(file);
    const std::string backupBytes = ReadBytes(backup);
    QuietLog log;
    {
        EncryptedPrefs store(file, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::WrongKey) << store.StatusMessage();
        // Leaves an unsaved change and makes no Flush call, so closing is the only step that could
        // write here.
        store.SetInt("generation", 9);
    }
    // A main file appearing here would mean that a new store had been started beside a backup that
    // its own key can still open.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadBytes(backup), backupBytes);
}

// Puts two different obstacles under the main file's name while a good backup stands beside it.
// Each must give ReadFailed, with neither the obstacle nor the backup touched.
TEST_F(PrefsNotDamage, AFileThatCannotBeReadIsNotDamage) {
    WriteGenerations(file, KEY_A, 1, 2);
    const std::string backupBytes = ReadBytes(backup);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"a folder in its place", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
        // A link to itself cannot be opened (ELOOP): an open error even for root.
        {"a link loop", [](const std::filesystem::path& at) { std::filesystem::create_symlink(at.filename(), at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first round this removes the regular file written above. In the second the name
        // is already free, and remove then just returns false.
        std::filesystem::remove(file);
        c.make(file);
        // Taken after the obstacle is in place, so the obstacle itself is part of what must
        // remain.
        const auto before = ListFolder(folder.Path());
        // New in each round, so the count of 1 below belongs to this case alone.
        QuietLog log;
        {
            EncryptedPrefs store(file, KEY_A);
            EXPECT_EQ(store.Status(), LoadStatus::ReadFailed) << store.StatusMessage();
            EXPECT_NE(store.StatusMessage().find("cannot be read"), std::string::npos) << store.StatusMessage();
            EXPECT_FALSE(store.HasKey("generation"));  // the older backup is not passed off as the save
            store.SetInt("generation", 7);
            EXPECT_FALSE(store.Flush());
        }
        EXPECT_EQ(log.capture.Count("[EncryptedPrefs]"), 1);
        EXPECT_EQ(ListFolder(folder.Path()), before);
        EXPECT_EQ(ReadBytes(backup), backupBytes);
        // Removes the link itself, not its target, and removes a folder only if it is empty.
        std::filesystem::remove(file);
    }
}

TEST_F(PrefsNotDamage, AnUnreadableBackupIsNotDamageEither) {
    // One generation only: a second would create the backup file and take the name that the folder
    // needs below.
    WriteGenerations(file, KEY_A, 1, 1);
    // Without a main file the load has to turn to the backup, which is now a folder.
    std::filesystem::remove(file);
    std::filesystem::create_directory(backup);
    QuietLog log;
    EncryptedPrefs store(file, KEY_A);
    EXPECT_EQ(store.Status(), LoadStatus::ReadFailed) << store.StatusMessage();
    EXPECT_TRUE(std::filesystem::is_directory(backup));
    EXPECT_TRUE(SetAside(folder.Path(), "prefs.secure.bak", "damaged").empty());
}

// Both stores use the same key, so the copied file decrypts properly and only its folder identity
// gives it away. The values tell the sources apart: 100 is the copy, 2 was the overwritten main
// file and 1 is this folder's backup.
TEST_F(PrefsNotDamage, AStoreCopiedFromAnotherDataFolderIsSetAsideAndTheBackupUsed) {
    TempFolder other("quelvar-prefs-other");
    WriteGenerations(other.Path() / "prefs.secure", KEY_A, 100, 100);
    WriteGenerations(file, KEY_A, 1, 2);
    const std::string copied = ReadBytes(other.Path() / "prefs.secure");
    // Without overwrite_existing, copy_file reports an error when the target already exists, as it
    // does here.
    std::filesystem::copy_file(other.Path() / "prefs.secure", file, std::filesystem::copy_options::overwrite_existing);

    QuietLog log;
    {
        EncryptedPrefs store(file, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::RecoveredFromBackup) << store.StatusMessage();
        EXPECT_NE(store.StatusMessage().find("another data folder"), std::string::npos) << store.StatusMessage();
        EXPECT_EQ(store.GetInt("generation"), 1);  // this folder's own backup, not the copy's 100
        EXPECT_EQ(log.capture.Count("[EncryptedPrefs]"), 1);
        EXPECT_TRUE(log.capture.HasErrors());
        // Unlike a store under a wrong key, a recovered one must accept saves again.
        store.SetInt("generation", 3);
        EXPECT_TRUE(store.Flush());
    }
    auto foreign = SetAside(folder.Path(), "prefs.secure", "foreign");
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_EQ(ReadBytes(foreign[0]), copied);  // kept, never deleted
    EncryptedPrefs reopened(file, KEY_A);
    // Ok rather than RecoveredFromBackup shows that the save put a main file of this folder's own
    // back in place.
    EXPECT_EQ(reopened.Status(), LoadStatus::Ok);
    EXPECT_EQ(reopened.GetInt("generation"), 3);
    // The folder that wrote the copy still reads its own file.
    EncryptedPrefs original(other.Path() / "prefs.secure", KEY_A);
    EXPECT_EQ(original.Status(), LoadStatus::Ok);
    EXPECT_EQ(original.GetInt("generation"), 100);
}

TEST_F(PrefsNotDamage, AWholeDataFolderCopiedElsewhereIsStillTheSameFolder) {
    WriteGenerations(file, KEY_A, 1, 2);
    TempFolder copy("quelvar-prefs-copy");
    // Copies the identity file along with the store, unlike the previous test, which copied the
    // store alone. The path is new but the identity is the same, so the identity cannot depend on
    // where the folder lies.
    std::filesystem::copy(folder.Path(), copy.Path(), std::filesystem::copy_options::recursive |
                                                          std::filesystem::copy_options::overwrite_existing);
    EncryptedPrefs store(copy.Path() / "prefs.secure", KEY_A);
    EXPECT_EQ(store.Status(), LoadStatus::Ok) << store.StatusMessage();
    EXPECT_EQ(store.GetInt("generation"), 2);
}

// The store's own bytes stay intact here; only the identity file is spoiled. The store then cannot
// be matched to its folder, and the expected answer is ReadFailed, not a foreign or damaged file.
TEST_F(PrefsNotDamage, AGarbledFolderIdentityLeavesTheStoreAlone) {
    WriteGenerations(file, KEY_A, 1, 2);
    const std::string mainBytes = ReadBytes(file);
    WriteBytes(folder.Path() / DataFolder::IDENTITY_FILE_NAME, "not an id\n");
    QuietLog log;
    {
        EncryptedPrefs store(file, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::ReadFailed) << store.StatusMessage();
        store.SetInt("generation", 3);
    }
    EXPECT_EQ(ReadBytes(file), mainBytes);
    // The identity must not be renewed either: a new one would no longer match the store written
    // under the old one.
    EXPECT_EQ(ReadBytes(folder.Path() / DataFolder::IDENTITY_FILE_NAME), "not an id\n");
}

TEST_F(PrefsNotDamage, WhatBlocksATemporaryNameOrTheBackupIsMovedAsideAndSavesGoOn) {
    for (const char* blocked : {"prefs.secure.tmp", "prefs.secure.bak", "prefs.secure.bak.tmp"}) {
        SCOPED_TRACE(blocked);
        // A new folder for each name, so what one round sets aside cannot affect the next.
        TempFolder here("quelvar-prefs-blocked");
        const std::filesystem::path at = here.Path() / "prefs.secure";
        // One save gives a main file but no backup, so all three names are still free for the
        // folder created next.
        WriteGenerations(at, KEY_A, 1, 1);
        std::filesystem::create_directory(here.Path() / blocked);
        // The content makes the folder non-empty, so it cannot simply be removed or replaced by a
        // rename, and it lets the test check that nothing inside was lost.
        WriteBytes(here.Path() / blocked / "inside", "the player's own file");
        // Each of these two saves asserts its own Flush, so a blocked name that stops saving fails
        // here.
        WriteGenerations(at, KEY_A, 2, 3);
        EncryptedPrefs store(at, KEY_A);
        EXPECT_EQ(store.Status(), LoadStatus::Ok);
        EXPECT_EQ(store.GetInt("generation"), 3);
        auto moved = SetAside(here.Path(), blocked, "in-the-way");
        // Exactly one: the first save clears the way and the second finds nothing more to move.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0] / "inside"), "the player's own file");
    }
}

TEST(CipherKey, ExactlyTwentyFourLettersAToZ) {
    EXPECT_TRUE(EncryptedPrefs::IsValidCipherKey(KEY_A));
    EXPECT_TRUE(EncryptedPrefs::IsValidCipherKey("ABCDEFGHIJKLMNOPQRSTUVWX"));
    // Each entry breaks one rule: empty, 23 letters, 25 letters, lower case, a digit, a space, a
    // two-byte UTF-8 letter that still makes 24 bytes, and "[", the character right after Z in
    // ASCII.
    for (const char* bad : {"", "QUELVARTESTCIPHERKEYAAA", "QUELVARTESTCIPHERKEYAAAAA", "quelvartestcipherkeyaaaa",
                            "QUELVARTESTCIPHERKEYAAA1", "QUELVARTESTCIPHERKEYAA A", "QUELVARTESTCIPHERKEYAA\xc3\x89",
                            "QUELVARTESTCIPHERKEYAAA["}) {
        EXPECT_FALSE(EncryptedPrefs::IsValidCipherKey(bad)) << bad;
    }
    // The explicit length keeps the zero byte in the string. Without it the string would end at 23
    // letters and be refused for its length, leaving the zero byte untested.
    EXPECT_FALSE(EncryptedPrefs::IsValidCipherKey(std::string("QUELVARTESTCIPHERKEYAAA\0", 24)));
}

TEST(DataFolderLockTest, OneHolderAtATimeAndReleasedWithTheObject) {
    TempFolder folder("quelvar-lock");
    std::string error;
    auto first = DataFolderLock::Acquire(folder.Path(), error);
    ASSERT_NE(first, nullptr) << error;
    // flock locks belong to the open file: a second open in this process conflicts like another process.
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path(), error), nullptr);
    EXPECT_NE(error.find("another run"), std::string::npos) << error;
    // Releasing the lock through the object is what lets the next Acquire succeed while the
    // process still runs.
    first.reset();
    EXPECT_NE(DataFolderLock::Acquire(folder.Path(), error), nullptr) << error;
}

TEST(DataFolderPrepare, RefusesWhatCannotHoldThePlayersFiles) {
    TempFolder folder("quelvar-prepare");
    std::string error;
    // Neither "new" nor "deeper" exists yet, so Prepare has to create the missing parents too.
    EXPECT_TRUE(DataFolder::Prepare(folder.Path() / "new" / "deeper", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "new" / "deeper"));
    EXPECT_FALSE(DataFolder::Prepare("", error));
    WriteBytes(folder.Path() / "a-file", "x");
    // A regular file already has this name, so no folder can be made there, nor below it in the
    // next check.
    EXPECT_FALSE(DataFolder::Prepare(folder.Path() / "a-file", error));
    EXPECT_FALSE(DataFolder::Prepare(folder.Path() / "a-file" / "below", error));
}

}  // namespace
