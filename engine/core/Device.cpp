#include "engine/core/Device.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace qv {
namespace {
SystemLanguage language = SystemLanguage::English;
NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
std::string uniqueId;

bool LooksLikeId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
}  // namespace

SystemLanguage Device::Language() { return language; }
void Device::SetLanguage(SystemLanguage value) { language = value; }

SystemLanguage Device::LanguageFromLocale(const std::string& locale) {
    std::string code = locale.substr(0, 2);
    if (code == "en") return SystemLanguage::English;
    if (code == "fr") return SystemLanguage::French;
    if (code == "id" || code == "in") return SystemLanguage::Indonesian;
    if (code == "pt") return SystemLanguage::Portuguese;
    if (code == "ru") return SystemLanguage::Russian;
    if (code == "es") return SystemLanguage::Spanish;
    if (code == "th") return SystemLanguage::Thai;
    if (code == "vi") return SystemLanguage::Vietnamese;
    if (code == "de") return SystemLanguage::German;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "zh") return SystemLanguage::Chinese;
    return SystemLanguage::Unknown;
}

SystemLanguage Device::LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

NetworkReachability Device::InternetReachability() { return reachability; }
void Device::SetInternetReachability(NetworkReachability value) { reachability = value; }

const std::string& Device::UniqueIdentifier() { return uniqueId; }
void Device::SetUniqueIdentifier(std::string id) { uniqueId = std::move(id); }

std::string Device::LoadOrCreateIdentifier(const std::string& folder) {
    const std::string path = folder + "/device-id";
    {
        std::ifstream in(path);
        std::string existing;
        if (in >> existing && LooksLikeId(existing)) return existing;
    }
    std::random_device entropy;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(hex[entropy() & 15u]);
    // Written through a temporary name so a crash never leaves half an id.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << "\n";
        if (!out) {
            Log::Error("[Device] Cannot write " + temp);
            return id;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) Log::Error("[Device] Cannot store " + path);
    return id;
}

}  // namespace qv
