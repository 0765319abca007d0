#include "game/base/Settings.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/EncryptedPrefs.h"

namespace quelvar {
namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values = Settings::Defaults();
    return values;
}
}  // namespace

const std::map<std::string, std::string>& Settings::Defaults() {
    static const std::map<std::string, std::string> defaults = {
        {"apiBaseUrl", "http://127.0.0.1:9002/"},
        // The shipped key only obscures the local profile; the server stays the authority.
        {"cipherKey", "QVLRMZTKHWPANCEYBSUDXFGJ"},
        {"lumenixPackageName", "com.quelvar.lumenix"},
        {"halvanePackageName", "com.quelvar.halvane"},
        {"zorbitGamePackageName", "com.quelvar.zorbit"},
        {"androidUtilsClass", "com.quelvar.game.Utils"},
        {"adUnitInterstitial", "quelvar-interstitial"},
        {"adUnitRewardedVideo", "quelvar-rewarded"},
        {"adUnitBanner", "quelvar-banner"},
        // The local ad provider: "fill", "nofill" or "error" for every load, and its timings in seconds.
        {"adsFill", "fill"},
        {"adsLoadSeconds", "1"},
        {"adsInterstitialSeconds", "5"},
        {"adsVideoSeconds", "15"},
        {"storePageUrl", "https://play.example.invalid/store/apps/details?id=com.quelvar.game"},
        {"promoVideoUrl", "https://video.example.invalid/quelvar-trailer"},
        // The promoted games' store pages, linked from the settings screen.
        {"lumenixStoreUrl", "https://play.example.invalid/store/apps/details?id=com.quelvar.lumenix"},
        {"halvaneStoreUrl", "https://play.example.invalid/store/apps/details?id=com.quelvar.halvane"},
        {"zorbitGameStoreUrl", "https://play.example.invalid/store/apps/details?id=com.quelvar.zorbit"},
        {"supportNumberOffset", "0"},
        {"facebookAppId", ""},
        // "1" opens the window in desktop fullscreen (F11 / Alt+Enter switch it).
        {"fullscreen", "0"},
        // Where the packed data (tables) is read from; empty: installed beside
        // the binary (<prefix>/share/quelvar; the build tree mirrors that).
        {"assetsDir", ""},
    };
    return defaults;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string out = "QUELVAR_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) out.push_back('_');
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

const std::string& Settings::Get(std::string_view key) {
    static const std::string empty;
    auto& values = Values();
    auto it = values.find(std::string(key));
    if (it == values.end()) {
        qv::Log::Error("[Settings] Unknown setting " + std::string(key));
        return empty;
    }
    return it->second;
}

bool Settings::Set(std::string_view key, std::string value) {
    auto& values = Values();
    auto it = values.find(std::string(key));
    if (it == values.end()) {
        qv::Log::Error("[Settings] Unknown setting " + std::string(key));
        return false;
    }
    if (key == "cipherKey" && !qv::EncryptedPrefs::IsValidCipherKey(value)) {
        qv::Log::Error("[Settings] cipherKey must be exactly 24 letters A-Z; keeping the previous one");
        return false;
    }
    it->second = std::move(value);
    return true;
}

void Settings::ResetToDefaults() { Values() = Defaults(); }

bool Settings::ParseFileText(std::string_view text, std::vector<std::pair<std::string, std::string>>& entries,
                             std::string& error) {
    entries.clear();
    if (!qv::JsonDepthWithin(text)) {
        error = "nested too deeply";
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        error = "not a JSON object of settings";
        return false;
    }
    for (auto& [key, value] : json.items()) {
        // Invalid UTF-8 is refused by the parser, so dump cannot throw here.
        entries.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return true;
}

bool Settings::Load(const std::vector<std::string>& commandLineOverrides) {
    bool ok = true;
    const auto file = qv::Paths::ConfigFolder() / FILE_NAME;
    // A settings file that is there but cannot be used is an error, never
    // skipped: running on defaults could open the player's store under the
    // wrong cipher key or talk to the wrong server.
    qv::FileReadResult read = qv::DurableFile::Read(file, MAX_FILE_BYTES);
    if (read.kind == qv::FileReadResult::Kind::Failed || read.kind == qv::FileReadResult::Kind::TooLarge) {
        qv::Log::Error("[Settings] The settings file is unusable: " + read.error);
        ok = false;
    } else if (read.kind == qv::FileReadResult::Kind::Read) {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string error;
        if (!ParseFileText(read.bytes, entries, error)) {
            qv::Log::Error("[Settings] Cannot read " + file.string() + ": " + error);
            ok = false;
        }
        for (auto& [key, value] : entries) ok &= Set(key, std::move(value));
    }
    for (const auto& [key, unused] : Defaults()) {
        if (const char* env = std::getenv(EnvironmentName(key).c_str())) ok &= Set(key, env);
    }
    for (const auto& item : commandLineOverrides) {
        std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            qv::Log::Error("[Settings] Expected key=value, got " + item);
            ok = false;
            continue;
        }
        ok &= Set(item.substr(0, eq), item.substr(eq + 1));
    }
    return ok;
}

}  // namespace quelvar
