// The data-file half of Resources: text files found under a data folder by
// resource path and a list of extensions.
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace qv {
namespace {
// Resources::Clear sets these same defaults again by hand, so a change here must be made there
// too.
struct DataSettings {
    std::filesystem::path root = "assets";
    std::vector<std::string> extensions = {".json", ".txt", ".bytes"};
};

DataSettings& Settings() {
    static DataSettings settings;
    return settings;
}

std::string Tried(std::string_view path) {
    std::string list;
    for (const auto& ext : Settings().extensions) list += (list.empty() ? "" : ", ") + ext;
    return std::string(path) + " (" + list + " under " + Settings().root.string() + ")";
}
}  // namespace

void Resources::SetDataRoot(std::filesystem::path root) {
    Settings().root = std::move(root);
}
std::filesystem::path Resources::DataRoot() {
    return Settings().root;
}
void Resources::SetDataExtensions(std::vector<std::string> extensions) {
    Settings().extensions = std::move(extensions);
}
std::vector<std::string> Resources::DataExtensions() {
    return Settings().extensions;
}

std::optional<std::filesystem::path> Resources::FindDataFile(std::string_view path) {
    // Without this check an absolute path would replace the root in the join below, and ".." would
    // climb out of it.
    if (!IsValidPath(path)) return std::nullopt;
    // The order of the extensions decides: with the defaults, "Levels/One" finds One.json before
    // One.txt when both exist.
    for (const auto& ext : Settings().extensions) {
        std::filesystem::path candidate = Settings().root / (std::string(path) + ext);
        // The error_code form does not throw on a file system error; such a candidate counts as
        // not found and the next is tried.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // FindDataFile would refuse the path as well, but then it would be logged as a missing file.
    if (!IsValidPath(path)) {
        Log::Error("[Resources] Not a resource path for a data file: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file = FindDataFile(path);
    if (!file) {
        Log::Error("[Resources] Data file not found: " + Tried(path));
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no newline conversion on Windows.
    std::ifstream in(*file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that opens but is empty is no failure: it gives an empty string, not nullopt.
    if (!in.is_open() || in.bad()) {
        Log::Error("[Resources] Data file could not be read: " + file->string());
        return std::nullopt;
    }
    return text;
}

}  // namespace qv
