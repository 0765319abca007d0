#pragma once
// Random identifiers kept in small files of their own beside the player's
// files: the device id ("device-id") and the data folder's identity
// ("folder-id", which the encrypted store's header binds its files to).
//
// An id is 32 lower-case hexadecimal digits and a newline. A missing file gets
// a fresh id from the system's randomness, written like the stores are
// (temporary file, fsync, rename, fsync of the folder; see DurableFile.h), so
// a crash or a full disk never leaves an empty or half-written id behind.
//
// Nothing here logs; failures come back as text for the caller to report.
#include <filesystem>
#include <string>

namespace qv {

struct StoredIdResult {
    // Created: there was no file and a new id is on disk now. Missing: there
    // is no file (Load only). Failed: error says why; id is still a fresh
    // random one when the file was missing (the run can go on with it), empty
    // when the file holds something else or cannot be read.
    enum class Kind { Loaded, Created, Missing, Failed };
    Kind kind = Kind::Failed;
    std::string id;
    std::string error;
};

class StoredId {
public:
    static constexpr std::size_t HEX_DIGITS = 32;

    // Reads the id kept in the file, or creates it when there is none. A file
    // whose content is not an id is replaced by a new one when replaceGarbled
    // is true, and left alone (Failed) when it is false.
    static StoredIdResult LoadOrCreate(const std::filesystem::path& file, bool replaceGarbled);
    // Reads the id kept in the file: Loaded, Missing, or Failed.
    static StoredIdResult Load(const std::filesystem::path& file);
    // Writes the id durably; false (and error) when it could not.
    static bool Store(const std::filesystem::path& file, const std::string& id, std::string& error);
    // A new random id; empty when the system has no randomness to give.
    static std::string Fresh();

    static bool LooksLikeId(const std::string& text);
};

// The device id of the user data folder (Device::UniqueIdentifier), for the
// platform backends: loaded or created, and any failure logged once.
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder);

}  // namespace qv
