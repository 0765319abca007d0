/*
 * Replaces a file's content so that a crash leaves either the old bytes or the new ones under its
 * name, and reads files back with a size limit. Write syncs the bytes into a temp file beside the
 * target, lets ReplaceBackup keep the present content, renames the temp over the target and syncs
 * the folder. The order matters: the rename must not expose bytes that are not yet on disk.
 * ClearWay frees the temp names first, handing what is neither file nor link to MoveAside.
 */
#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace qv {
namespace {

// When off, ReplaceBackup tries no link and copies the bytes instead.
std::atomic<bool> useHardLinks{true};

std::string Describe(const char* what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// A bare name such as save.dat has an empty parent path, which open would refuse; it means the
// current folder.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Appends to the name itself: save.dat gives save.dat.tmp in the same folder, so the later rename
// stays on one file system.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Closes the descriptor when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    // Closes now and reports close's own failure (a delayed write error).
    int Close() {
        int result = ::close(fd);
        // Cleared even when close failed, so the destructor does not close a number that may by
        // then belong to another file.
        fd = -1;
        return result;
    }

private:
    int fd;
};

// One write may take only part: with 10 bytes and 4 written, data moves on by 4 and 6 are left. On
// false, errno still holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes room for a new file at a name of ours: a regular file or a link left
// by a crash is removed; anything else (a folder) is moved aside, not deleted.
bool ClearWay(const std::filesystem::path& path, std::string& error) {
    struct stat info;
    // lstat looks at a link itself, so the link is removed and its target left alone.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = Describe("cannot look at", path, errno);
        return false;
    }
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        error = Describe("cannot remove", path, errno);
        return false;
    }
    return DurableFile::MoveAside(path, error, "in-the-way").has_value();
}

// Creates the file afresh, writes the bytes and fsyncs it.
bool WriteSynced(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    if (!ClearWay(file, error)) return false;
    // With O_EXCL the open fails if anything has appeared at the name since ClearWay, so the bytes
    // go only into a file made here. A later failure leaves that file behind for the caller to
    // remove.
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) {
        error = Describe("cannot create", file, errno);
        return false;
    }
    if (!WriteAll(fd.Get(), bytes)) {
        error = Describe("cannot write", file, errno);
        return false;
    }
    if (::fsync(fd.Get()) != 0) {
        error = Describe("cannot fsync", file, errno);
        return false;
    }
    if (fd.Close() != 0) {
        error = Describe("cannot close", file, errno);
        return false;
    }
    return true;
}

void RemoveQuietly(const std::filesystem::path& file) {
    ::unlink(file.c_str());
}

// True for the errors with which a file system says it has no hard links.
bool HardLinksUnsupported(int error) {
    return error == EPERM || error == EXDEV || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
           error == ENOSYS;
}

// Makes backup hold the current content of file, atomically.
bool ReplaceBackup(const std::filesystem::path& file, const std::filesystem::path& backup,
                   std::string& error) {
    const std::filesystem::path backupTemp = WithSuffix(backup, ".tmp");
    if (!ClearWay(backupTemp, error)) return false;  // left by a crash, or a stale copy
    // A link gives the present content a second name without copying. Write's later rename
    // replaces only the first name, so the old bytes live on under the backup, and the file's own
    // name is not absent in between.
    if (!useHardLinks || ::link(file.c_str(), backupTemp.c_str()) != 0) {
        if (useHardLinks && !HardLinksUnsupported(errno)) {
            error = Describe("cannot link backup of", file, errno);
            return false;
        }
        FileReadResult current = DurableFile::Read(file, SIZE_MAX);
        if (current.kind != FileReadResult::Kind::Read) {
            error = current.kind == FileReadResult::Kind::Missing ? "file vanished" : current.error;
            return false;
        }
        if (!WriteSynced(backupTemp, current.bytes, error)) {
            RemoveQuietly(backupTemp);
            return false;
        }
    }
    struct stat info;
    // rename replaces a regular backup in one step, so the old one stays until then; only
    // something else at the name is cleared first.
    if (::lstat(backup.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !ClearWay(backup, error)) {
        RemoveQuietly(backupTemp);
        return false;
    }
    // If backup and temp already name the same file, rename succeeds without doing anything and
    // the temp name stays; the ClearWay above removes it next time.
    if (::rename(backupTemp.c_str(), backup.c_str()) != 0) {
        error = Describe("cannot rename backup to", backup, errno);
        RemoveQuietly(backupTemp);
        return false;
    }
    return true;
}

// Two moves within one second get the same stamp; MoveAside's counter tells them apart.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

// rename that fails with EEXIST instead of replacing an existing target.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot do it atomically: check, then rename.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) {
        // Set by hand so that MoveAside gets the same answer from both ways and tries its next
        // name.
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

FileReadResult DurableFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    FileReadResult result;
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return result;  // Missing
        result.kind = FileReadResult::Kind::Failed;
        result.error = Describe("cannot open", file, errno);
        return result;
    }
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0) {
        result.kind = FileReadResult::Kind::Failed;
        result.error = Describe("cannot inspect", file, errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.kind = FileReadResult::Kind::Failed;
        result.error = "not a regular file: " + file.string();
        return result;
    }
    // Refuses before memory is taken; the check in the loop covers a file that grows. Exactly
    // maxBytes passes both.
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        result.kind = FileReadResult::Kind::TooLarge;
        result.error = "too large (" + std::to_string(info.st_size) + " bytes): " + file.string();
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    // Only a read of 0 marks the end, so a full buffer grows even when the size was right: a
    // 10-byte file reads 10, grows to 4106, reads 0 and is cut back to 10.
    for (;;) {
        if (have == result.bytes.size()) result.bytes.resize(have + 4096);  // the file grew meanwhile
        ssize_t got = ::read(fd.Get(), result.bytes.data() + have, result.bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.kind = FileReadResult::Kind::Failed;
            result.error = Describe("cannot read", file, errno);
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
        if (have > maxBytes) {
            result.kind = FileReadResult::Kind::TooLarge;
            result.error = "too large: " + file.string();
            result.bytes.clear();
            return result;
        }
    }
    result.bytes.resize(have);
    result.kind = FileReadResult::Kind::Read;
    return result;
}

bool DurableFile::Write(const std::filesystem::path& file, std::string_view bytes,
                        const std::filesystem::path& backup, std::string& error) {
    const std::filesystem::path temp = WithSuffix(file, ".tmp");
    if (!WriteSynced(temp, bytes, error)) {
        RemoveQuietly(temp);
        return false;
    }
    if (!backup.empty()) {
        struct stat info;
        // On the first save there is no file to keep, so an existing backup is left as it is.
        if (::lstat(file.c_str(), &info) == 0 && !ReplaceBackup(file, backup, error)) {
            RemoveQuietly(temp);
            return false;
        }
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = Describe("cannot rename over", file, errno);
        RemoveQuietly(temp);
        return false;
    }
    // The rename has already taken effect: false here means the new content is in place but may
    // not survive a power loss.
    return SyncFolder(FolderOf(file), error);
}

std::optional<std::filesystem::path> DurableFile::MoveAside(const std::filesystem::path& file,
                                                            std::string& error, std::string_view label) {
    const std::string base = file.string() + "." + std::string(label) + "-" + UtcStamp();
    // The first try uses the plain stamp, later ones append -2 up to -999. Only a taken name leads
    // to another try.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::filesystem::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(file, target) == 0) {
            std::string ignored;  // the move is done; a failed folder sync only delays it
            SyncFolder(FolderOf(file), ignored);
            return target;
        }
        if (errno != EEXIST) {
            error = Describe("cannot move aside", file, errno);
            return std::nullopt;
        }
    }
    error = "cannot move aside " + file.string() + ": too many damaged files";
    return std::nullopt;
}

void DurableFile::UseHardLinks(bool enabled) {
    useHardLinks = enabled;
}

bool DurableFile::SyncFolder(const std::filesystem::path& folder, std::string& error) {
    // A rename changes the folder's entries, not the file's data, so the folder needs an fsync of
    // its own.
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = Describe("cannot open folder", folder, errno);
        return false;
    }
    if (::fsync(fd.Get()) != 0) {
        error = Describe("cannot fsync folder", folder, errno);
        return false;
    }
    return true;
}

}  // namespace qv
