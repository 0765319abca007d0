// What only the encrypted store does: the sealed file format, fresh nonces,
// key ids, and refusing a cipher key of the wrong length.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qv::test {
namespace {

// Checks the encrypted store by reading its file back as raw bytes and by reopening it under other
// keys. A file starts with a header, whose first six bytes are the same for both test keys and
// whose remainder depends on the key, followed by the nonce and the sealed content. A key that
// does not match and a key that is malformed give different statuses, and in both cases the file
// stays as it was, so the right key can still open it.
class EncryptedPrefsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder.Path() / "prefs.secure"; }
    TempFolder folder{"quelvar-prefs"};
};

TEST_F(EncryptedPrefsTest, FileOnDiskIsNotPlainText) {
    {
        EncryptedPrefs store(File(), KEY_A);
        store.SetString("PLAYER_DATA", R"({"name":"VisiblePlayerName","crystal":987654})");
        store.SetInt("RateStatus", 3);
        store.SetBool("IsPlayComplete", true);
        ASSERT_TRUE(store.Flush());
    }
    const std::string bytes = ReadBytes(File());
    // Stops the test here if the file is too short, since the checks below index into it.
    ASSERT_GE(bytes.size(), EncryptedPrefs::OVERHEAD_BYTES);
    EXPECT_EQ(bytes.substr(0, 4), "QVEP");
    EXPECT_EQ(bytes[4], '\x02');
    EXPECT_EQ(bytes[5], '\x00');
    // Looks for the names of the values, words of the stored text's structure and the cipher key
    // too, not just for the stored values.
    for (const char* visible : {"VisiblePlayerName", "987654", "PLAYER_DATA", "RateStatus", "IsPlayComplete",
                                "values", "version", "true", KEY_A}) {
        EXPECT_EQ(bytes.find(visible), std::string::npos) << visible;
    }
    // The plain store's text of the same values is exactly as long as the ciphertext.
    PlainPrefs plain(folder.Path() / "same.json");
    plain.SetString("PLAYER_DATA", R"({"name":"VisiblePlayerName","crystal":987654})");
    plain.SetInt("RateStatus", 3);
    plain.SetBool("IsPlayComplete", true);
    ASSERT_TRUE(plain.Flush());
    const std::string text = ReadBytes(plain.FilePath());
    // Shows that the search would find the name in unencrypted text, so its absence above means
    // something.
    EXPECT_NE(text.find("VisiblePlayerName"), std::string::npos);
    // The plain file ends in a newline that the sealed text lacks: a plain file of 101 bytes would
    // match a sealed one of the overhead plus 100.
    EXPECT_EQ(bytes.size(), EncryptedPrefs::OVERHEAD_BYTES + text.size() - 1);  // less the newline
}

TEST_F(EncryptedPrefsTest, EveryWriteUsesAFreshNonce) {
    EncryptedPrefs store(File(), KEY_A);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush());
    const std::string first = ReadBytes(File());
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Flush());
    store.SetInt("a", 1);  // the same content as the first write
    ASSERT_TRUE(store.Flush());
    const std::string third = ReadBytes(File());
    // Equal lengths let the two files be compared piece by piece at the same offsets.
    ASSERT_EQ(first.size(), third.size());
    const std::size_t nonceAt = EncryptedPrefs::HEADER_BYTES;
    EXPECT_EQ(first.substr(0, nonceAt), third.substr(0, nonceAt));  // same header
    EXPECT_NE(first.substr(nonceAt, EncryptedPrefs::NONCE_BYTES),
              third.substr(nonceAt, EncryptedPrefs::NONCE_BYTES));
    // With key and content the same, the sealed part differs because of the nonce; a repeated
    // nonce would make equal content recognisable on disk.
    EXPECT_NE(first.substr(nonceAt + EncryptedPrefs::NONCE_BYTES),
              third.substr(nonceAt + EncryptedPrefs::NONCE_BYTES));
}

TEST_F(EncryptedPrefsTest, KeyIdFollowsTheCipherKey) {
    // Writes a new store under the given file name and returns only the header, which ends before
    // the nonce and so can be compared between files.
    auto headerWith = [&](const char* cipherKey, const char* name) {
        EncryptedPrefs store(folder.Path() / name, cipherKey);
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Flush());
        return ReadBytes(store.FilePath()).substr(0, EncryptedPrefs::HEADER_BYTES);
    };
    const std::string a1 = headerWith(KEY_A, "a1"), a2 = headerWith(KEY_A, "a2"), b = headerWith(KEY_B, "b");
    // Two separate files under one key share the whole header, so the key id depends on neither
    // the file nor the nonce.
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1.substr(6), b.substr(6));
    EXPECT_EQ(a1.substr(0, 6), b.substr(0, 6));  // same magic and version
}

TEST_F(EncryptedPrefsTest, AnotherKeyIsRecognisedAsSuch) {
    {
        EncryptedPrefs store(File(), KEY_B);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
    }
    {
        QuietLog log;
        EncryptedPrefs store(File(), KEY_A);
        // The mismatch has a status of its own, so it is not taken for damage, and the file is not
        // moved aside.
        EXPECT_EQ(store.Status(), LoadStatus::WrongKey);
        EXPECT_NE(store.StatusMessage().find("written under another cipher key"), std::string::npos)
            << store.StatusMessage();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(log.capture.Count("[EncryptedPrefs]"), 1);
        EXPECT_TRUE(DamagedFiles(folder.Path(), "prefs.secure").empty());
    }
    // The other key still opens the file where it is.
    EncryptedPrefs other(File(), KEY_B);
    EXPECT_EQ(other.Status(), LoadStatus::Ok);
    EXPECT_EQ(other.GetInt("a"), 1);
}

TEST_F(EncryptedPrefsTest, CipherKeyOfTheWrongLengthIsRefusedAndTheFileLeftAlone) {
    {
        EncryptedPrefs store(File(), KEY_A);
        store.SetInt("crystal", 500);
        ASSERT_TRUE(store.Flush());
    }
    const std::string good = ReadBytes(File());
    // The lengths of 23 and 25 lie directly on either side of the required 24.
    for (std::string_view cipherKey : {std::string_view(""), std::string_view(KEY_A).substr(0, 23),
                                       std::string_view("QUELVARTESTCIPHERKEYAAAAA")}) {
        SCOPED_TRACE(cipherKey.size());
        QuietLog log;
        {
            EncryptedPrefs store(File(), cipherKey);
            EXPECT_EQ(store.Status(), LoadStatus::KeyRejected);
            EXPECT_NE(store.StatusMessage().find("must be 24 letters A-Z"), std::string::npos);
            EXPECT_EQ(store.GetInt("crystal", -1), -1);  // nothing was read
            store.SetInt("crystal", 1);
            EXPECT_EQ(store.GetInt("crystal"), 1);  // memory still works for this run
            // The value set above stays in memory only: writing it under a rejected key would
            // replace content that the right key can still read.
            EXPECT_FALSE(store.Flush());
        }
        // One line for the whole life of the store, although a Flush failed after the key was
        // refused.
        EXPECT_EQ(log.capture.Count("[EncryptedPrefs]"), 1);
        EXPECT_EQ(log.capture.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.capture.Lines()[0].text.find(KEY_A), std::string::npos);  // never logs the key
        // Compared after the store is gone, so a write on destruction would show up here as well.
        EXPECT_EQ(ReadBytes(File()), good);
        EXPECT_EQ(ListStoreFiles(folder.Path()), std::vector<std::string>{"prefs.secure"});
    }
    // The stored 500 is intact, not the 1 that the refused stores held in memory.
    EXPECT_EQ(EncryptedPrefs(File(), KEY_A).GetInt("crystal"), 500);
}

}  // namespace
}  // namespace qv::test
