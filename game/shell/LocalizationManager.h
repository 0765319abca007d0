#pragma once
// Looks the interface texts up in the localisation table, in the player's
// language (the data manager's languageID). The manager has no state: a
// change of language shows at the next lookup, and SetLanguage relabels
// every text already on screen at once.
//
// The table's rows are stored in plain byte-wise order of their ids (the
// order of std::string comparison), which is the order its binary search
// compares in; "MEDAL_NAME_10" thus comes before "MEDAL_NAME_2". Texts keep
// line breaks escaped (a backslash and "n") and "{0}" placeholders.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/base/SingletonBehaviour.h"

namespace quelvar {

class LocalizationManager : public Singleton<LocalizationManager> {
public:
    // The text of `id` in the player's language, with every escaped line
    // break (a backslash followed by "n", as the table stores them) turned
    // into a real one. The empty string before the tables are loaded, for an
    // unknown id, and for a language number that is none of the eight.
    std::string GetString(std::string_view id) const;

    // Stores the player's language and relabels every active localised
    // label of the current world in it, then tells languageChanged (texts a
    // screen writes itself).
    void SetLanguage(int32_t languageID);
    qv::Event<> languageChanged;

    // The escaped line breaks of a stored text replaced by real ones.
    static std::string UnescapeLineBreaks(std::string_view text);
};

}  // namespace quelvar
