#pragma once
// The folder that holds the player's files, as one run of the game takes it:
//   1. Prepare: the folder is named, exists (created if need be), is a folder
//      and can be written; otherwise the run must not start, since every save
//      would fail or land somewhere the player did not choose.
//   2. DataFolderLock: one run at a time. Two runs on one folder would each
//      replace the other's saves; the second one is told and stops.
//   3. Identity: the random id kept in "<folder>/folder-id". The encrypted
//      store's header carries it, so a store file copied in from another
//      data folder is recognised as foreign instead of silently replacing
//      the player's newer save.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/StoredId.h"

namespace qv {

class DataFolder {
public:
    static constexpr const char* LOCK_FILE_NAME = "lock";
    static constexpr const char* IDENTITY_FILE_NAME = "folder-id";

    // Creates the folder when missing; false (and error) when it is empty, not
    // a folder, or cannot be written.
    static bool Prepare(const std::filesystem::path& folder, std::string& error);

    // The file that keeps the folder's identity (StoredId). It is written with
    // the folder's first encrypted store, not before, so opening a store writes
    // nothing. A garbled identity file is left alone: replacing it would turn
    // the player's own stores foreign.
    static std::filesystem::path IdentityFile(const std::filesystem::path& folder);
};

// An exclusive lock on a data folder (flock on "<folder>/lock"), held while the
// object lives. The system drops it when the process ends, even by SIGKILL, so
// a crashed run never locks the player out.
class DataFolderLock {
public:
    // Nothing (and error) when another process holds the lock or the lock file
    // cannot be opened.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd(fd) {}
    int fd;
};

}  // namespace qv
