/*
 * Stores the JSON text as it is, plus a line break that the parser skips as whitespace. Open and
 * FlushOnClose are called from this class because they need its Encode and Decode.
 */
#include "engine/prefs/PlainPrefs.h"

#include "engine/core/Paths.h"

namespace qv {

PlainPrefs::PlainPrefs(const std::filesystem::path& file) : PrefsStore(file, "[PlainPrefs]") {
    Open();
}

PlainPrefs::~PlainPrefs() {
    FlushOnClose();
}

PlainPrefs PlainPrefs::InUserDataFolder() {
    return PlainPrefs(Paths::UserDataFolder() / DEFAULT_FILE_NAME);
}

bool PlainPrefs::Encode(const std::string& text, std::string& bytes, std::string&) {
    bytes = text;
    bytes += '\n';
    return true;
}

PrefsStore::Decoded PlainPrefs::Decode(const std::string& bytes, std::string& text, std::string&) {
    text = bytes;
    return Decoded::Ok;
}

}  // namespace qv
