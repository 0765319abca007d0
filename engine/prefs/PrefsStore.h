#pragma once
// What the plain and the encrypted preference stores share: typed key-value
// access in memory, loading with fallback to the backup, and durable flushes.
//
// A store is one file (plus "<file>.bak", the previous good content). Values
// are 32-bit ints, floats, strings (UTF-8) and bools; reading a key that is
// missing, or that holds another type, gives the default. Changes stay in
// memory until Flush, which writes the whole store atomically and durably
// (see DurableFile.h); the destructor flushes unflushed changes.
//
// Opening never fails and never throws, and every outcome but a clean load is
// reported with one log line and by Status():
//   - a damaged file (it cannot be parsed or fails authentication) is renamed
//     aside ("<file>.damaged-<time>", never deleted) and the backup is tried;
//     if that is bad too the store starts empty;
//   - an encrypted file of another data folder is set aside the same way
//     ("<file>.foreign-<time>");
//   - a file written under another cipher key, or one that cannot be read at
//     all (permission, I/O error, not a regular file), is not damage: it is
//     left exactly as it is, the store starts empty and never writes, so the
//     player's data waits for the right key or the fault to be mended.
//
// Not thread-safe: use a store from one thread (the game's main thread). Only
// one store object may own a file at a time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

enum class LoadStatus {
    Ok,                   // the file was read
    NewFile,              // there was no file (nor backup) yet
    RecoveredFromBackup,  // the file was missing or damaged; the backup was read
    DamagedStartedEmpty,  // the file (and the backup) were damaged or missing; started empty
    KeyRejected,          // encrypted store only: the cipher key is not usable; nothing is read or written
    WrongKey,             // encrypted store only: the file was written under another cipher key; left
                          // untouched, nothing is read or written
    ReadFailed,           // the file (or its backup, or the folder's identity) could not be read; left
                          // untouched, nothing is read or written
};

// True for the statuses under which the store never writes.
bool RefusesWrites(LoadStatus status);

const char* ToString(LoadStatus status);

class PrefsStore {
public:
    virtual ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    void SetInt(std::string_view key, int32_t value);
    // A NaN or infinite value is refused (logged): the file format has no room for it.
    void SetFloat(std::string_view key, float value);
    // A key or value that is not valid UTF-8 is refused (logged).
    void SetString(std::string_view key, std::string_view value);
    void SetBool(std::string_view key, bool value);

    bool HasKey(std::string_view key) const;
    // Every key held, in byte order.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store if anything changed since the last flush (true when there
    // was nothing to write). On failure the error is logged, the changes stay
    // pending and the files on disk are as before.
    bool Flush();
    bool HasUnflushedChanges() const { return dirty; }

    LoadStatus Status() const { return status; }
    // Why the status is what it is (names files, never values or keys).
    const std::string& StatusMessage() const { return statusMessage; }
    const std::filesystem::path& FilePath() const { return file; }
    std::filesystem::path BackupPath() const;

protected:
    using Value = std::variant<int32_t, float, std::string, bool>;

    PrefsStore(std::filesystem::path file, std::string logTag);

    // Reads the file (falling back to the backup); derived constructors call it
    // once they can Decode.
    void Open();
    // Marks the store unusable: nothing is read, nothing is ever written.
    void Refuse(LoadStatus why, std::string message);
    // For derived destructors (Encode is gone by the time the base's runs).
    void FlushOnClose();

    // What Decode found in a file's bytes.
    enum class Decoded {
        Ok,        // text holds the serialised values
        Damaged,   // not a file of ours, or altered
        OtherKey,  // sealed under another cipher key
        Foreign,   // sealed under our key for another data folder
    };

    // File bytes from the serialised values, and back. On failure they set
    // error to a short reason ("written with another key").
    virtual bool Encode(const std::string& text, std::string& bytes, std::string& error) = 0;
    virtual Decoded Decode(const std::string& bytes, std::string& text, std::string& error) = 0;

    const std::string& LogTag() const { return logTag; }

private:
    enum class Attempt { Loaded, Missing, Damaged, Foreign, OtherKey, Unreadable };
    Attempt TryLoad(const std::filesystem::path& path, std::string& reason);
    void Put(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path file;
    std::string logTag;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool refused = false;
    // The file under our name is one we read or wrote, so a flush may keep it
    // as the backup (a damaged file that could not be moved aside must not
    // replace a good backup).
    bool fileIsGood = false;
    LoadStatus status = LoadStatus::NewFile;
    std::string statusMessage;
};

}  // namespace qv
