// The contract both preference stores keep: typed values, defaults, keys,
// flush and reopen, backups, refusals and failed flushes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/core/Paths.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qv::test {
namespace {

// Runs one set of tests against the plain and the encrypted store, so whatever is checked here
// must hold for both. The Kind parameter supplies the store type, file name, log tag and a way to
// open it, and the fixture adds a temporary folder per test. Values go from the setters into the
// open store, reach the disk on Flush or destruction, and come back through a second Open on the
// same path. Tests about persistence therefore read through a newly opened store, while tests
// about values and defaults ask the store they wrote to.
template <class Kind>
class PrefsContractTest : public ::testing::Test {
protected:
    // The typed tests reach these members through this->, because the base class depends on the
    // type parameter and unqualified names would not be looked up in it.
    std::filesystem::path File() const { return folder.Path() / Kind::FILE_NAME; }
    std::unique_ptr<typename Kind::Store> Open() const { return Kind::Open(File()); }

    TempFolder folder{"quelvar-prefs"};
};

using Kinds = ::testing::Types<PlainKind, EncryptedKind>;
// GoogleTest calls GetName for each type to label its instance of the suite; without it the
// instances would be told apart by index only.
class KindNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, PlainKind> ? "Plain" : "Encrypted";
    }
};
TYPED_TEST_SUITE(PrefsContractTest, Kinds, KindNames);

TYPED_TEST(PrefsContractTest, MissingFileStartsEmptyAndWritesNothingUntilFlushed) {
    QuietLog log;
    auto store = this->Open();
    EXPECT_EQ(store->Status(), LoadStatus::NewFile);
    EXPECT_FALSE(store->HasKey("anything"));
    EXPECT_FALSE(log.capture.HasErrors());
    // Opening alone must leave no trace on disk, so the folder is still empty even for the store
    // that keeps more than one file.
    EXPECT_TRUE(ListFolder(this->folder.Path()).empty());
    EXPECT_TRUE(store->Flush());  // nothing to write
    EXPECT_TRUE(ListFolder(this->folder.Path()).empty());
}

TYPED_TEST(PrefsContractTest, SetAndGetEachType) {
    auto store = this->Open();
    store->SetInt("int", -42);
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    store->SetInt("max", std::numeric_limits<int32_t>::max());
    store->SetFloat("float", 0.1f);
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("huge", -std::numeric_limits<float>::max());
    store->SetString("text", "caf\xC3\xA9 \"quoted\"\n\xF0\x9F\x9A\x80");
    store->SetString("empty", "");
    // The explicit length carries the embedded zero byte; built from the bare literal, the view
    // would stop after "a".
    store->SetString("nul", std::string_view("a\0b", 3));
    store->SetBool("yes", true);
    store->SetBool("no", false);

    EXPECT_EQ(store->GetInt("int"), -42);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetFloat("float"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetString("text"), "caf\xC3\xA9 \"quoted\"\n\xF0\x9F\x9A\x80");
    // An empty string that was stored is a value, not a missing key, so the default must not
    // replace it. The stored false below is checked against a default of true for the same reason.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));
    EXPECT_TRUE(store->GetBool("yes"));
    EXPECT_FALSE(store->GetBool("no", true));
}

TYPED_TEST(PrefsContractTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    auto store = this->Open();
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->GetBool("missing"));
    EXPECT_TRUE(store->GetBool("missing", true));

    store->SetInt("number", 3);
    // Getters do not convert between types: the stored integer 3 read as a float gives the default
    // -1.0f, not 3.0f.
    EXPECT_EQ(store->GetFloat("number", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("number", "x"), "x");
    EXPECT_TRUE(store->GetBool("number", true));
    store->SetString("number", "three");  // a key takes the type of its last Set
    EXPECT_EQ(store->GetInt("number", -1), -1);
    EXPECT_EQ(store->GetString("number"), "three");
}

TYPED_TEST(PrefsContractTest, HasKeyDeleteKeyAndDeleteAll) {
    auto store = this->Open();
    store->SetInt("a", 1);
    store->SetBool("b", false);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->DeleteKey("a");
    // Deleting a key that does not exist is allowed and must not disturb the others.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 5), 5);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
}

TYPED_TEST(PrefsContractTest, FlushThenReopenKeepsEveryValue) {
    {
        auto store = this->Open();
        store->SetInt("RateStatus", 2);
        store->SetFloat("volume", 0.75f);
        // Negative zero compares equal to positive zero, so the check after reopening looks at the
        // sign bit instead of the value.
        store->SetFloat("negativeZero", -0.0f);
        store->SetString("PLAYER_DATA", R"({"uuid":12,"name":"Ana"})");
        store->SetBool("IsFirstLaunch", false);
        store->SetBool("newLuckySpin", true);
        EXPECT_TRUE(store->HasUnflushedChanges());
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->HasUnflushedChanges());
    }
    QuietLog log;
    // The first store is already destroyed, so these values can come only from the file. The
    // defaults passed below differ from what was stored, which makes a lost key visible.
    auto store = this->Open();
    EXPECT_EQ(store->Status(), LoadStatus::Ok) << store->StatusMessage();
    EXPECT_EQ(store->GetInt("RateStatus"), 2);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_TRUE(std::signbit(store->GetFloat("negativeZero", 1.0f)));
    EXPECT_EQ(store->GetString("PLAYER_DATA"), R"({"uuid":12,"name":"Ana"})");
    EXPECT_FALSE(store->GetBool("IsFirstLaunch", true));
    EXPECT_TRUE(store->GetBool("newLuckySpin"));
    EXPECT_FALSE(log.capture.HasErrors());
}

TYPED_TEST(PrefsContractTest, DeletionsSurviveReopen) {
    {
        auto store = this->Open();
        store->SetInt("kept", 1);
        store->SetInt("gone", 2);
        store->Flush();
        // The key is already on disk from the flush above, so this deletion has to replace file
        // contents, not just drop a pending change.
        store->DeleteKey("gone");
        store->Flush();
    }
    {
        auto store = this->Open();
        EXPECT_TRUE(store->HasKey("kept"));
        EXPECT_FALSE(store->HasKey("gone"));
        store->DeleteAll();
        store->Flush();
    }
    auto store = this->Open();
    // A store emptied by DeleteAll still has a file, which is why the status is Ok and not
    // NewFile.
    EXPECT_EQ(store->Status(), LoadStatus::Ok);
    EXPECT_FALSE(store->HasKey("kept"));
}

// The temporary store dies at the end of its statement without a call to Flush, so 100 can reach
// the second store only through the destructor.
TYPED_TEST(PrefsContractTest, DestructorFlushesPendingChanges) {
    { this->Open()->SetInt("crystal", 100); }
    EXPECT_EQ(this->Open()->GetInt("crystal"), 100);
}

TYPED_TEST(PrefsContractTest, FlushWithoutChangesDoesNotRewrite) {
    auto store = this->Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    struct stat before;
    ASSERT_EQ(::stat(this->File().c_str(), &before), 0);
    store->SetInt("a", 1);  // same value: not a change
    EXPECT_FALSE(store->HasUnflushedChanges());
    EXPECT_TRUE(store->Flush());
    struct stat after;
    ASSERT_EQ(::stat(this->File().c_str(), &after), 0);
    // Replacing the file by way of a temporary one would give it another inode number, so equal
    // numbers show that the second Flush left it alone.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TYPED_TEST(PrefsContractTest, BackupHoldsThePreviousFlushAndNoTemporaryFileStays) {
    auto store = this->Open();
    store->SetInt("generation", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(std::filesystem::exists(store->BackupPath()));  // nothing older to keep yet
    // Each changed flush turns the current main file into the backup: after the second flush the
    // backup holds 1, and after the third it holds 2 while the main file holds 3.
    store->SetInt("generation", 2);
    ASSERT_TRUE(store->Flush());
    store->SetInt("generation", 3);
    ASSERT_TRUE(store->Flush());

    const std::string name = TypeParam::FILE_NAME;
    EXPECT_EQ(ListStoreFiles(this->folder.Path()), (std::vector<std::string>{name, name + ".bak"}));
    // The backup is a complete store file in its own right and opens like any other.
    EXPECT_EQ(TypeParam::Open(store->BackupPath())->GetInt("generation"), 2);
    EXPECT_EQ(this->Open()->GetInt("generation"), 3);
}

TYPED_TEST(PrefsContractTest, RefusesValuesTheFileCannotHold) {
    QuietLog log;
    auto store = this->Open();
    store->SetFloat("f", 1.0f);
    store->SetString("s", "ok");
    store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("f", std::numeric_limits<float>::infinity());
    // The byte C3 announces a two-byte UTF-8 sequence, but "(" is not a continuation byte.
    store->SetString("s", "\xC3(");
    store->SetString("s", "\xED\xA0\x80");  // a UTF-16 surrogate
    store->SetString("s", "\xC0\xAF");      // an overlong encoding
    // Keys obey the same encoding rule as string values, and FF never occurs in UTF-8.
    store->SetInt("\xFF", 1);
    EXPECT_EQ(store->GetFloat("f"), 1.0f);
    EXPECT_EQ(store->GetString("s"), "ok");
    EXPECT_FALSE(store->HasKey("\xFF"));
    // One line for each refused call: two floats, three strings and one key. A refused Set leaves
    // the earlier value in place, as the checks above show.
    EXPECT_EQ(log.capture.Count(TypeParam::LOG_TAG), 6);
}

TYPED_TEST(PrefsContractTest, FailedFlushKeepsChangesAndTheOldFile) {
    auto store = this->Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    const std::string good = ReadBytes(this->File());

    QuietLog log;
    store->SetInt("a", 2);
    {
        // The simulated full disk lasts only for this block, so the later Flush can succeed.
        FullDisk full;  // the temporary file cannot be written
        EXPECT_FALSE(store->Flush());
    }
    // The change must stay pending, since the retry below calls Flush without another Set and
    // still has to write 2.
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_EQ(log.capture.Count("Flush failed"), 1);
    EXPECT_EQ(ReadBytes(this->File()), good);
    for (const std::string& name : ListFolder(this->folder.Path())) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left behind";
    }

    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(this->Open()->GetInt("a"), 2);
}

TYPED_TEST(PrefsContractTest, FlushIntoAMissingFolderFailsWithoutCrashing) {
    QuietLog log;
    auto store = TypeParam::Open(this->folder.Path() / "no such folder" / "prefs");
    // The change stays pending after the failed Flush, so the destructor meets the missing folder
    // as well and must cope with it. The log is declared first and therefore outlives the store.
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(log.capture.HasErrors());
}

TYPED_TEST(PrefsContractTest, DefaultFileIsInTheUserDataFolder) {
    // This override is global state. It has to be reset before the test ends, or later tests would
    // resolve their paths into this temporary folder.
    Paths::SetUserDataFolder(this->folder.Path() / "data");
    {
        // The two factories return different types and only one takes a key. Inside the lambda, if
        // constexpr discards the other branch, so the return type is deduced from the matching one
        // alone.
        auto store = [] {
            if constexpr (std::is_same_v<TypeParam, PlainKind>) {
                return PlainPrefs::InUserDataFolder();
            } else {
                return EncryptedPrefs::InUserDataFolder(KEY_A);
            }
        }();
        store.SetInt("isSound", 0);
        EXPECT_EQ(store.FilePath(), this->folder.Path() / "data" / TypeParam::FILE_NAME);
        EXPECT_TRUE(store.Flush());
    }
    Paths::ResetOverrides();
    // The default is 1 and the stored value 0, so reading 0 proves that the file was found where
    // expected.
    EXPECT_EQ(TypeParam::Open(this->folder.Path() / "data" / TypeParam::FILE_NAME)->GetInt("isSound", 1), 0);
}

}  // namespace
}  // namespace qv::test
