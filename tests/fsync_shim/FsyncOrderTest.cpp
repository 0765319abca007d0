// A durable write that sees fsync: the probe program runs under a preloaded
// shim that records write, fsync, rename and link calls, and every replacement
// of a file must be, in this order: the temporary file written, then fsynced;
// the backup (when there is one) linked or written and fsynced, then renamed
// into place; the temporary file renamed over the file; the folder fsynced.
// Leaving out either fsync of DurableFile, or moving one, fails this test.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {

struct Call {
    std::string what, first, second;
};

std::vector<Call> ReadCalls(const std::filesystem::path& log) {
    std::vector<Call> calls;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Call call;
        words >> call.what >> call.first >> call.second;
        calls.push_back(call);
    }
    return calls;
}

// The index of the first call at or after `from` (and before `to`) that matches, or -1.
long Find(const std::vector<Call>& calls, long from, long to, const std::string& what, const std::string& first,
          const std::string& second = {}) {
    for (long i = std::max(from, 0L); i < to && i < static_cast<long>(calls.size()); ++i) {
        const Call& c = calls[static_cast<std::size_t>(i)];
        if (c.what == what && c.first == first && (second.empty() || c.second == second)) return i;
    }
    return -1;
}
long FindLast(const std::vector<Call>& calls, long from, long to, const std::string& what, const std::string& first) {
    long found = -1;
    for (long i = std::max(from, 0L); i < to && i < static_cast<long>(calls.size()); ++i) {
        const Call& c = calls[static_cast<std::size_t>(i)];
        if (c.what == what && c.first == first) found = i;
    }
    return found;
}

enum class Backup { None, Link, Copy };

// Checks one replacement of `file`, the n-th (from 0) rename of its temporary file over it.
void ExpectDurableReplacement(const std::vector<Call>& calls, const std::filesystem::path& file, int n, Backup backup) {
    SCOPED_TRACE(file.filename().string() + " replacement " + std::to_string(n));
    const std::string target = file.string(), temp = target + ".tmp", folder = file.parent_path().string();
    long renamed = -1;
    for (int k = 0; k <= n; ++k) {
        renamed = Find(calls, renamed + 1, static_cast<long>(calls.size()), "rename", temp, target);
        ASSERT_GE(renamed, 0) << "no rename of " << temp << " over " << target;
    }
    const long opened = FindLast(calls, 0, renamed, "open", temp);
    ASSERT_GE(opened, 0) << "the temporary file was not opened";
    const long lastWrite = FindLast(calls, opened, renamed, "write", temp);
    ASSERT_GE(lastWrite, 0) << "nothing was written to the temporary file";
    EXPECT_GE(Find(calls, lastWrite + 1, renamed, "fsync", temp), 0)
        << "the temporary file was not fsynced after its last write and before the rename";
    const long next = Find(calls, renamed + 1, static_cast<long>(calls.size()), "open", temp);
    const long folderSync = Find(calls, renamed + 1, next < 0 ? static_cast<long>(calls.size()) : next, "fsync", folder);
    EXPECT_GE(folderSync, 0) << "the folder was not fsynced after the rename";

    const std::string bak = target + ".bak", bakTemp = bak + ".tmp";
    const long bakRenamed = Find(calls, opened, renamed, "rename", bakTemp, bak);
    if (backup == Backup::None) {
        EXPECT_LT(bakRenamed, 0) << "a backup was made with no file to keep";
        return;
    }
    ASSERT_GE(bakRenamed, 0) << "the backup was not renamed into place before the file was replaced";
    if (backup == Backup::Link) {
        EXPECT_GE(Find(calls, opened, bakRenamed, "link", target, bakTemp), 0) << "the backup is not a hard link";
    } else {
        const long bakWrite = FindLast(calls, opened, bakRenamed, "write", bakTemp);
        ASSERT_GE(bakWrite, 0) << "the backup copy was not written";
        EXPECT_GE(Find(calls, bakWrite + 1, bakRenamed, "fsync", bakTemp), 0)
            << "the backup copy was not fsynced before its rename";
    }
}

int Replacements(const std::vector<Call>& calls, const std::filesystem::path& file) {
    int count = 0;
    for (const Call& c : calls) count += c.what == "rename" && c.second == file.string() ? 1 : 0;
    return count;
}

TEST(FsyncOrder, EveryDurableWriteIsWrittenSyncedRenamedAndItsFolderSynced) {
    qv::test::TempFolder folder("quelvar-fsync");
    const std::filesystem::path log = folder.Path() / "calls.log", data = folder.Path() / "data";
    std::filesystem::create_directory(data);
    // The shim is preloaded ahead of the sanitizer runtime of the probe.
    qv::test::ProgramResult run = qv::test::RunProgram(
        QUELVAR_FSYNC_PROBE, {data.string()}, {},
        {{"LD_PRELOAD", QUELVAR_FSYNC_SHIM},
         {"QUELVAR_SHIM_LOG", log.string()},
         {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Call> calls = ReadCalls(log);
    ASSERT_FALSE(calls.empty()) << "the shim recorded nothing: it was not preloaded";

    EXPECT_EQ(Replacements(calls, data / "device-id"), 1);
    ExpectDurableReplacement(calls, data / "device-id", 0, Backup::None);
    EXPECT_EQ(Replacements(calls, data / "folder-id"), 1);
    ExpectDurableReplacement(calls, data / "folder-id", 0, Backup::None);
    EXPECT_EQ(Replacements(calls, data / "prefs.secure"), 3);
    ExpectDurableReplacement(calls, data / "prefs.secure", 0, Backup::None);
    ExpectDurableReplacement(calls, data / "prefs.secure", 1, Backup::Link);
    ExpectDurableReplacement(calls, data / "prefs.secure", 2, Backup::Copy);
    EXPECT_EQ(Replacements(calls, data / "prefs.json"), 2);
    ExpectDurableReplacement(calls, data / "prefs.json", 0, Backup::None);
    ExpectDurableReplacement(calls, data / "prefs.json", 1, Backup::Link);
}

}  // namespace
