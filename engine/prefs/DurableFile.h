#pragma once
// Whole-file reads and crash-safe whole-file writes for the preference stores.
//
// Write replaces a file so that a crash (process kill or power loss) at any
// instant leaves either the old or the new content under the file's name,
// never a mix, and once it returns the new content survives a power loss:
//   1. write <file>.tmp in the same folder and fsync it;
//   2. if a backup is wanted and <file> exists: hard-link <file> as
//      <backup>.tmp (or copy and fsync it where hard links are not supported)
//      and rename that over <backup>, so the backup is the previous content;
//   3. rename <file>.tmp over <file>;
//   4. fsync the folder, so both renames are on disk.
// <file> is never modified in place, so sharing its inode with the backup is
// safe. At every instant <file> is complete: the previous or the new content.
// Whatever stands at a temporary name or at <backup> and is not a regular
// file (a folder left there by hand, say) is moved aside like a damaged file
// rather than making every later write fail; it is never deleted.
//
// Nothing here logs; failures come back as text for the caller to report.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct FileReadResult {
    // Failed: the file is there but could not be read (permission, I/O error,
    // not a regular file): nothing is known about its content. TooLarge: it
    // was read far enough to know it is not one of ours.
    enum class Kind { Read, Missing, Failed, TooLarge };
    Kind kind = Kind::Missing;
    std::string bytes;  // the content, when Read
    std::string error;  // why, when Failed or TooLarge
};

class DurableFile {
public:
    // Reads the whole file. A file larger than maxBytes is TooLarge.
    static FileReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    // Replaces the file's content durably (see above). An empty backup path
    // keeps no backup. On failure the old content is untouched, the temporary
    // file is removed and error says why.
    static bool Write(const std::filesystem::path& file, std::string_view bytes,
                      const std::filesystem::path& backup, std::string& error);

    // Renames the file to "<name>.<label>-<UTC time>" (with "-2", "-3", ...
    // when that name is taken) in the same folder; never overwrites and never
    // deletes. Returns the new path, or nothing (and error) when it failed.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& error,
                                                          std::string_view label = "damaged");

    // Backups are hard links where the file system has them, copies elsewhere.
    // Passing false always copies (tests use it to exercise the fallback).
    static void UseHardLinks(bool enabled);

    // Makes the entries of a folder (created, renamed, removed files) durable.
    static bool SyncFolder(const std::filesystem::path& folder, std::string& error);
};

}  // namespace qv
