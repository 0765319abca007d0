#pragma once
// Every value the game treats as a setting (server address, cipher key, ad
// unit ids, store and video addresses, promoted package names, ...) has its
// default here, in one place. Overrides, later ones winning:
//   1. <config folder>/settings.json  ({"apiBaseUrl": "http://...", ...})
//   2. the environment: QUELVAR_<KEY IN UPPER SNAKE CASE> (QUELVAR_API_BASE_URL)
//   3. the command line: --set key=value
// Unknown keys are reported, so a misspelt override never passes silently.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quelvar {

class Settings {
public:
    static const std::string& Get(std::string_view key);
    // Loads the file and the environment, then applies "key=value" overrides.
    // Returns false (and logs) when something was malformed or unknown.
    static bool Load(const std::vector<std::string>& commandLineOverrides = {});
    static bool Set(std::string_view key, std::string value);
    static void ResetToDefaults();
    static const std::map<std::string, std::string>& Defaults();
    // "apiBaseUrl" -> "QUELVAR_API_BASE_URL"
    static std::string EnvironmentName(std::string_view key);
};

}  // namespace quelvar
