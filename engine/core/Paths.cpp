#include "engine/core/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace qv {
namespace {
constexpr const char* ORG_NAME = "Quelvar";
constexpr const char* APP_NAME = "quelvar";

std::optional<std::filesystem::path> dataOverride;
std::optional<std::filesystem::path> configOverride;

std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::filesystem::path(home) : std::filesystem::path("/tmp");
}

std::filesystem::path FromXdg(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value == '/') return value;
    return Home() / fallback;
}

std::filesystem::path Ensure(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("[Paths] Cannot create folder " + folder.string() + ": " + error.message());
    return folder;
}
}  // namespace

std::filesystem::path Paths::UserDataFolder() {
    if (dataOverride) return Ensure(*dataOverride);
    return Ensure(FromXdg("XDG_DATA_HOME", ".local/share") / ORG_NAME / APP_NAME);
}

std::filesystem::path Paths::ConfigFolder() {
    if (configOverride) return Ensure(*configOverride);
    return Ensure(FromXdg("XDG_CONFIG_HOME", ".config") / APP_NAME);
}

void Paths::SetUserDataFolder(const std::filesystem::path& folder) { dataOverride = folder; }
void Paths::SetConfigFolder(const std::filesystem::path& folder) { configOverride = folder; }
void Paths::ResetOverrides() {
    dataOverride.reset();
    configOverride.reset();
}

}  // namespace qv
