/*
 * Finds a user folder in a fixed order: an override if one is set, else the XDG variable, else a
 * default under the home folder. The three user folder getters then create the result on every
 * call, so one deleted while running comes back at the next lookup. The setters and getters share
 * the optional values below, and a change affects only paths asked for afterwards. The installed
 * data folder is found from the running binary instead and takes no override.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

// The build says where it installs the data; a build that does not (a tool
// compiling this file alone) gets the GNUInstallDirs default.
#ifndef QUELVAR_DATA_FROM_BINARY
#define QUELVAR_DATA_FROM_BINARY "../share/quelvar"
#endif

namespace qv {
namespace {
constexpr const char* ORG_NAME = "Quelvar";
constexpr const char* APP_NAME = "quelvar";

std::optional<std::filesystem::path> dataOverride;
std::optional<std::filesystem::path> configOverride;
std::optional<std::filesystem::path> cacheOverride;

std::filesystem::path Home() {
    // An empty HOME counts as unset; otherwise the fallback would turn into a path relative to the
    // working directory.
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::filesystem::path(home) : std::filesystem::path("/tmp");
}

std::filesystem::path FromXdg(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // Only an absolute value is accepted, so "data" or an empty string gives the fallback.
    if (value != nullptr && *value == '/') return value;
    return Home() / fallback;
}

std::filesystem::path Ensure(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code form reports a filesystem failure without throwing. The path is returned even
    // then, so a caller meets the failure when it opens a file there.
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("[Paths] Cannot create folder " + folder.string() + ": " + error.message());
    return folder;
}
}  // namespace

std::filesystem::path Paths::UserDataFolder() {
    // An override is the whole path: no organisation or application name is added to it.
    if (dataOverride) return Ensure(*dataOverride);
    return Ensure(FromXdg("XDG_DATA_HOME", ".local/share") / ORG_NAME / APP_NAME);
}

std::filesystem::path Paths::ConfigFolder() {
    if (configOverride) return Ensure(*configOverride);
    return Ensure(FromXdg("XDG_CONFIG_HOME", ".config") / APP_NAME);
}

std::filesystem::path Paths::CacheFolder() {
    if (cacheOverride) return Ensure(*cacheOverride);
    return Ensure(FromXdg("XDG_CACHE_HOME", ".cache") / APP_NAME);
}

std::filesystem::path Paths::InstalledDataFolder() {
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        Log::Error("[Paths] Cannot tell where the binary is: " + error.message());
        // This fallback is relative, so it resolves against the working directory.
        return QUELVAR_DATA_FROM_BINARY;
    }
    // Folding is done on the text alone: /opt/q/bin with ../share/quelvar gives
    // /opt/q/share/quelvar.
    return (binary.parent_path() / QUELVAR_DATA_FROM_BINARY).lexically_normal();
}

void Paths::SetUserDataFolder(const std::filesystem::path& folder) { dataOverride = folder; }
void Paths::SetConfigFolder(const std::filesystem::path& folder) { configOverride = folder; }
void Paths::SetCacheFolder(const std::filesystem::path& folder) { cacheOverride = folder; }
void Paths::ResetOverrides() {
    dataOverride.reset();
    configOverride.reset();
    cacheOverride.reset();
}

}  // namespace qv
