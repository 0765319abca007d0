#pragma once
// What the game may ask of the device: its language, whether the network is
// reachable, and a stable identifier. Backends and tests set these.
#include <string>

namespace qv {

enum class SystemLanguage {
    Unknown,
    English,
    French,
    Indonesian,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Vietnamese,
    German,
    Japanese,
    Chinese,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
public:
    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);
    // Maps a POSIX locale name ("fr_FR.UTF-8", "pt_BR") to a language.
    static SystemLanguage LanguageFromLocale(const std::string& locale);
    // The user's language as POSIX orders it: LC_ALL, then LC_MESSAGES, then
    // LANG (the first one set and not empty). Unknown when none names one of
    // ours, or the locale is "C" / "POSIX".
    static SystemLanguage LanguageFromEnvironment();

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Stable for one user data folder; backends load or create it at start
    // (LoadOrCreateDeviceId in engine/prefs/StoredId.h).
    static const std::string& UniqueIdentifier();
    static void SetUniqueIdentifier(std::string id);
};

}  // namespace qv
