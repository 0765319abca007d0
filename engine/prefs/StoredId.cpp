/*
 * Keeps a random hexadecimal id in a small file. LoadOrCreate ties the steps together: Load reads
 * and checks the text, and when the file is missing or may be replaced, Fresh makes an id and
 * Store writes it. LoadOrCreateDeviceId does this for one fixed file name and turns a failure into
 * a log line. A StoredIdResult starts out as Failed, so Load needs to set a kind only for the
 * other outcomes.
 */
#include "engine/prefs/StoredId.h"

#include <sodium.h>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"

namespace qv {
namespace {

// Ids are tiny; a larger file is certainly not one.
constexpr std::size_t MAX_ID_FILE_BYTES = 256;

// Drops trailing blanks and line ends only, so the newline that Store appends does not upset the
// length check. A leading blank stays and makes LooksLikeId refuse the text.
std::string Trimmed(const std::string& text) {
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

std::string StoredId::Fresh() {
    static const char* hex = "0123456789abcdef";
    unsigned char raw[StoredId::HEX_DIGITS / 2];
    if (sodium_init() < 0) return {};
    randombytes_buf(raw, sizeof(raw));
    std::string id;
    for (unsigned char byte : raw) {
        // High half first: byte 0xA7 adds 'a' and then '7', so 16 random bytes give 32 digits.
        id.push_back(hex[byte >> 4]);
        id.push_back(hex[byte & 15u]);
    }
    return id;
}

bool StoredId::LooksLikeId(const std::string& text) {
    if (text.size() != HEX_DIGITS) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

StoredIdResult StoredId::Load(const std::filesystem::path& file) {
    StoredIdResult result;
    FileReadResult read = DurableFile::Read(file, MAX_ID_FILE_BYTES);
    if (read.kind == FileReadResult::Kind::Missing) {
        result.kind = StoredIdResult::Kind::Missing;
    } else if (read.kind == FileReadResult::Kind::Read && LooksLikeId(Trimmed(read.bytes))) {
        result.kind = StoredIdResult::Kind::Loaded;
        result.id = Trimmed(read.bytes);
    } else {
        result.error = read.kind == FileReadResult::Kind::Read ? file.string() + " does not hold an id" : read.error;
    }
    return result;
}

bool StoredId::Store(const std::filesystem::path& file, const std::string& id, std::string& error) {
    return DurableFile::Write(file, id + "\n", {}, error);
}

StoredIdResult StoredId::LoadOrCreate(const std::filesystem::path& file, bool replaceGarbled) {
    StoredIdResult result = Load(file);
    if (result.kind == StoredIdResult::Kind::Loaded) return result;
    // A file that cannot be read at all is never replaced: it may be fine.
    const bool garbled = result.kind == StoredIdResult::Kind::Failed &&
                         DurableFile::Read(file, MAX_ID_FILE_BYTES).kind != FileReadResult::Kind::Failed;
    // Missing falls through to creation, as does garbled content the caller lets go.
    if (result.kind == StoredIdResult::Kind::Failed && !(garbled && replaceGarbled)) return result;
    result.id = Fresh();
    if (result.id.empty()) {
        result.kind = StoredIdResult::Kind::Failed;
        result.error = "no system randomness for " + file.string();
        return result;
    }
    // When the write fails the fresh id stays in the result, so the caller can still use it for
    // this run.
    if (!Store(file, result.id, result.error)) {
        result.kind = StoredIdResult::Kind::Failed;
        return result;
    }
    result.kind = StoredIdResult::Kind::Created;
    result.error.clear();
    return result;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& folder) {
    StoredIdResult result = StoredId::LoadOrCreate(folder / "device-id", /*replaceGarbled=*/true);
    if (result.kind == StoredIdResult::Kind::Failed) {
        Log::Error("[Device] Cannot keep the device id: " + result.error +
                   (result.id.empty() ? "" : "; this run uses a new one"));
    }
    return result.id;
}

}  // namespace qv
