#pragma once
// Every value the game treats as a setting (server address, cipher key, ad
// unit ids, store and video addresses, promoted package names, ...) has its
// default here, in one place. Overrides, later ones winning:
//   1. <config folder>/settings.json  ({"apiBaseUrl": "http://...", ...})
//   2. the environment: QUELVAR_<KEY IN UPPER SNAKE CASE> (QUELVAR_API_BASE_URL)
//   3. the command line: --set key=value
// Unknown keys are reported, so a misspelt override never passes silently, and
// a settings file that exists but cannot be read or parsed is an error.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelvar {

class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.json";
    // A settings file is a few hundred bytes; anything this large is not one.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

    static const std::string& Get(std::string_view key);
    // Loads the file and the environment, then applies "key=value" overrides.
    // Returns false (and logs) when something was malformed or unknown.
    static bool Load(const std::vector<std::string>& commandLineOverrides = {});
    // The entries of a settings file's text, in key order, non-string values
    // as their JSON text; false (and error) when it is not a JSON object or is
    // nested deeper than the engine allows. Checks no key: Set does.
    static bool ParseFileText(std::string_view text, std::vector<std::pair<std::string, std::string>>& entries,
                              std::string& error);
    static bool Set(std::string_view key, std::string value);
    static void ResetToDefaults();
    static const std::map<std::string, std::string>& Defaults();
    // "apiBaseUrl" -> "QUELVAR_API_BASE_URL"
    static std::string EnvironmentName(std::string_view key);
};

}  // namespace quelvar
