// The device id and the folder identity: created once, read back the same,
// and never left empty or half-written when the disk is full.
#include <gtest/gtest.h>

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/StoredId.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace qv::test;

// Calls the id functions on a temporary folder and then reads the files raw, so the returned id
// and the stored bytes are checked separately. The stored form is the id plus a newline. The later
// tests start from spoiled content or from a disk without room, where the returned id and the file
// may part ways.
TEST(StoredIdTest, TheDeviceIdIsCreatedOnceAndReadBackTheSame) {
    TempFolder folder("quelvar-id");
    const std::string first = LoadOrCreateDeviceId(folder.Path());
    EXPECT_TRUE(StoredId::LooksLikeId(first)) << first;
    EXPECT_EQ(ReadBytes(folder.Path() / "device-id"), first + "\n");
    EXPECT_EQ(LoadOrCreateDeviceId(folder.Path()), first);
    EXPECT_EQ(ListFolder(folder.Path()), std::vector<std::string>{"device-id"});  // no temporary file stays
}

TEST(StoredIdTest, AGarbledDeviceIdIsReplacedButAGarbledFolderIdentityIsNot) {
    TempFolder folder("quelvar-id");
    WriteBytes(folder.Path() / "device-id", "half");
    const std::string id = LoadOrCreateDeviceId(folder.Path());
    EXPECT_TRUE(StoredId::LooksLikeId(id));
    EXPECT_EQ(ReadBytes(folder.Path() / "device-id"), id + "\n");

    WriteBytes(DataFolder::IdentityFile(folder.Path()), "half");
    // With false passed here, unreadable content must end in Failed and stay as it is, whereas the
    // device id above was replaced.
    StoredIdResult identity = StoredId::LoadOrCreate(DataFolder::IdentityFile(folder.Path()), false);
    EXPECT_EQ(identity.kind, StoredIdResult::Kind::Failed);
    EXPECT_EQ(ReadBytes(DataFolder::IdentityFile(folder.Path())), "half");
}

TEST(StoredIdTest, OnAFullDiskTheDeviceIdIsNotWrittenEmptyAndTheFailureIsLogged) {
    TempFolder folder("quelvar-id");
    QuietLog log;
    std::string id;
    {
        // The size limit holds for the whole process, so the block ends before the checks and the
        // later retry.
        FullDisk full;
        id = LoadOrCreateDeviceId(folder.Path());
    }
    EXPECT_TRUE(StoredId::LooksLikeId(id)) << "the run goes on with a fresh id";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "device-id"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "device-id.tmp"));
    EXPECT_EQ(log.capture.Count("[Device] Cannot keep the device id"), 1);
    EXPECT_TRUE(log.capture.HasErrors());
    // Once there is room again the id is kept.
    const std::string kept = LoadOrCreateDeviceId(folder.Path());
    EXPECT_EQ(ReadBytes(folder.Path() / "device-id"), kept + "\n");
}
