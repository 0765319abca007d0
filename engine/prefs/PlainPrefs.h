#pragma once
// The plain preference store: a JSON file of typed values, readable by anyone
// (sound switches and other settings that need no hiding). See PrefsStore.h
// for the API, the durability rules and what happens to a damaged file.
#include <filesystem>

#include "engine/prefs/PrefsStore.h"

namespace qv {

class PlainPrefs final : public PrefsStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.json";

    // Opens (or starts) the store kept in the given file.
    explicit PlainPrefs(const std::filesystem::path& file);
    ~PlainPrefs() override;

    // The store in the user data folder: Paths::UserDataFolder() / "prefs.json".
    static PlainPrefs InUserDataFolder();

private:
    bool Encode(const std::string& text, std::string& bytes, std::string& error) override;
    Decoded Decode(const std::string& bytes, std::string& text, std::string& error) override;
};

}  // namespace qv
