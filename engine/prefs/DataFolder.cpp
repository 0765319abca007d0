/*
 * Checks that a data folder can be used and takes an exclusive lock in it. Prepare comes first,
 * since Acquire creates its lock file inside the folder but does not create the folder. Failures
 * come back as false or null with a message in error.
 */
#include "engine/prefs/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace qv {

bool DataFolder::Prepare(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "the data folder is named by an empty text";
        return false;
    }
    std::error_code failure;
    // The call's own failure does not decide the outcome: the check below does, and the code only
    // adds the reason to its message.
    std::filesystem::create_directories(folder, failure);
    if (!std::filesystem::is_directory(folder)) {
        error = folder.string() + " is not a folder" + (failure ? " (" + failure.message() + ")" : "");
        return false;
    }
    // Creating a file in a folder takes search permission as well as write.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::filesystem::path DataFolder::IdentityFile(const std::filesystem::path& folder) {
    return folder / IDENTITY_FILE_NAME;
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
    const std::filesystem::path file = folder / DataFolder::LOCK_FILE_NAME;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may overwrite errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "another run of the game is using " + folder.string()
                                   : "cannot lock " + file.string() + ": " + std::strerror(why);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd);
}

}  // namespace qv
