#pragma once
// Where the game keeps its files. The user data folder follows SDL_GetPrefPath
// on Linux: $XDG_DATA_HOME/<org>/<app>/ (default ~/.local/share/<org>/<app>/);
// the config folder is $XDG_CONFIG_HOME/<app>/ (default ~/.config/<app>/).
// Both can be overridden (tests point them at a temporary folder). Folders are
// created on first use.
#include <filesystem>

namespace qv {

class Paths {
public:
    static std::filesystem::path UserDataFolder();
    static std::filesystem::path ConfigFolder();
    static void SetUserDataFolder(const std::filesystem::path& folder);
    static void SetConfigFolder(const std::filesystem::path& folder);
    // Forget overrides, so the XDG locations are used again.
    static void ResetOverrides();
};

}  // namespace qv
