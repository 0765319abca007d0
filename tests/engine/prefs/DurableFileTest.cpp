// The file primitives under the stores: replace with backup, move aside.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/prefs/DurableFile.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qv::test {
namespace {

// Runs the file primitives against a real temporary folder and then looks at the bytes, the folder
// listing and the inode numbers. The inode tells whether a backup is the former file under a new
// name or a fresh copy with the same content. Most tests write through the fixture's Write, which
// always asks for a backup; reading with a size limit and moving a file aside are tested at the
// end.
ino_t Inode(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_ino;
}

class DurableFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder.Path() / "data"; }
    std::filesystem::path Backup() const { return folder.Path() / "data.bak"; }
    bool Write(std::string_view bytes) {
        std::string error;
        bool written = DurableFile::Write(File(), bytes, Backup(), error);
        // A non-fatal check, so the caller goes on after a failure and the error text is printed
        // with it.
        EXPECT_TRUE(written) << error;
        return written;
    }
    TempFolder folder{"quelvar-durable"};
};

TEST_F(DurableFileTest, WriteKeepsThePreviousContentAsBackup) {
    Write("one");
    EXPECT_EQ(ReadBytes(File()), "one");
    // The first write had nothing to preserve, so no backup appears.
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    Write("two");
    // Taken while "two" is still the main file, to be compared once the next write has turned it
    // into the backup.
    const ino_t second = Inode(File());
    Write("three");
    EXPECT_EQ(ReadBytes(File()), "three");
    EXPECT_EQ(ReadBytes(Backup()), "two");
    EXPECT_EQ(Inode(Backup()), second);  // the backup is the old file itself, not a copy
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"data", "data.bak"}));
}

TEST_F(DurableFileTest, BackupIsCopiedWhereHardLinksAreMissing) {
    DurableFile::UseHardLinks(false);
    Write("one");
    Write("two");
    Write("three");
    // The switch is not tied to one file, so it is put back before the checks for the sake of
    // later tests.
    DurableFile::UseHardLinks(true);
    EXPECT_EQ(ReadBytes(File()), "three");
    EXPECT_EQ(ReadBytes(Backup()), "two");
    EXPECT_NE(Inode(Backup()), Inode(File()));
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"data", "data.bak"}));
}

TEST_F(DurableFileTest, LeftoversOfAnInterruptedWriteAreReplaced) {
    Write("one");
    // The names a write uses for its own temporary files: both must be overwritten without
    // complaint and be gone from the folder afterwards.
    WriteBytes(folder.Path() / "data.tmp", "half a wri");
    WriteBytes(folder.Path() / "data.bak.tmp", "stale");
    Write("two");
    EXPECT_EQ(ReadBytes(File()), "two");
    EXPECT_EQ(ReadBytes(Backup()), "one");
    EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"data", "data.bak"}));
}

TEST_F(DurableFileTest, WriteWithoutBackup) {
    std::string error;
    // An empty backup path means the old content is not kept.
    ASSERT_TRUE(DurableFile::Write(File(), "one", {}, error)) << error;
    ASSERT_TRUE(DurableFile::Write(File(), "two", {}, error)) << error;
    EXPECT_EQ(ListFolder(folder.Path()), std::vector<std::string>{"data"});
}

TEST_F(DurableFileTest, ReadTellsMissingFromFailed) {
    EXPECT_EQ(DurableFile::Read(File(), 100).kind, FileReadResult::Kind::Missing);
    // One byte over the limit of 100 is refused, and the same file is read in full with a limit of
    // 101, so the limit itself is still allowed.
    WriteBytes(File(), std::string(101, 'x'));
    FileReadResult tooLarge = DurableFile::Read(File(), 100);
    EXPECT_EQ(tooLarge.kind, FileReadResult::Kind::TooLarge);
    EXPECT_NE(tooLarge.error.find("too large"), std::string::npos);
    FileReadResult read = DurableFile::Read(File(), 101);
    EXPECT_EQ(read.kind, FileReadResult::Kind::Read);
    EXPECT_EQ(read.bytes, std::string(101, 'x'));
    WriteBytes(File(), "");
    read = DurableFile::Read(File(), 100);
    // An empty file counts as read with no bytes, which keeps it apart from a missing one.
    EXPECT_EQ(read.kind, FileReadResult::Kind::Read);
    EXPECT_EQ(read.bytes, "");
}

TEST_F(DurableFileTest, MoveAsideNeverOverwrites) {
    std::vector<std::filesystem::path> moved;
    for (const char* content : {"first", "second", "third"}) {
        WriteBytes(File(), content);
        std::string error;
        auto target = DurableFile::MoveAside(File(), error);
        ASSERT_TRUE(target) << error;
        EXPECT_EQ(target->parent_path(), folder.Path());
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(target->filename().string().rfind("data.damaged-", 0), 0u) << *target;
        EXPECT_EQ(ReadBytes(*target), content);
        moved.push_back(*target);
    }
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Three files remain from three moves of the same name, so each move found a target not yet in
    // use.
    EXPECT_EQ(DamagedFiles(folder.Path(), "data").size(), 3u);
    std::string error;
    EXPECT_FALSE(DurableFile::MoveAside(File(), error));  // nothing there to move
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qv::test
