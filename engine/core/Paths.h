#pragma once
// Where the game keeps its files. The user data folder follows SDL_GetPrefPath
// on Linux: $XDG_DATA_HOME/<org>/<app>/ (default ~/.local/share/<org>/<app>/);
// the config folder is $XDG_CONFIG_HOME/<app>/ (default ~/.config/<app>/), the
// cache folder $XDG_CACHE_HOME/<app>/ (default ~/.cache/<app>/). Each can be
// overridden (tests point them at a temporary folder). Folders are created on
// first use. The installed data (tables) lies beside the binary, as
// GNUInstallDirs lays it out: <prefix>/bin/quelvar, <prefix>/share/quelvar/.
#include <filesystem>

namespace qv {

class Paths {
public:
    static std::filesystem::path UserDataFolder();
    static std::filesystem::path ConfigFolder();
    static std::filesystem::path CacheFolder();
    // <the running binary's folder>/../share/quelvar (not created).
    static std::filesystem::path InstalledDataFolder();
    static void SetUserDataFolder(const std::filesystem::path& folder);
    static void SetConfigFolder(const std::filesystem::path& folder);
    static void SetCacheFolder(const std::filesystem::path& folder);
    // Forget overrides, so the XDG locations are used again.
    static void ResetOverrides();
};

}  // namespace qv
