/*
 * Keeps process-wide device values that backends set and the game reads, and derives a language
 * from POSIX locale settings. Deriving one does not store it; that takes a SetLanguage call.
 */
#include "engine/core/Device.h"

#include <cstdlib>

namespace qv {
namespace {
SystemLanguage language = SystemLanguage::English;
NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
std::string uniqueId;
}  // namespace

SystemLanguage Device::Language() { return language; }
void Device::SetLanguage(SystemLanguage value) { language = value; }

SystemLanguage Device::LanguageFromLocale(const std::string& locale) {
    // Only the first two characters count, in lower case: "pt_BR" gives "pt", while "C" stays one
    // character and falls through to Unknown.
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
        // The first non-empty variable decides even if its language is unknown: LC_ALL=C hides
        // LANG=fr_FR.
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

NetworkReachability Device::InternetReachability() { return reachability; }
void Device::SetInternetReachability(NetworkReachability value) { reachability = value; }

// Returns a reference to the stored string, so a later SetUniqueIdentifier changes what the holder
// sees.
const std::string& Device::UniqueIdentifier() { return uniqueId; }
void Device::SetUniqueIdentifier(std::string id) { uniqueId = std::move(id); }

}  // namespace qv
