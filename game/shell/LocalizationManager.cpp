/*
 * Turns a text id into display text: GetString takes the language from DataManager, asks the
 * loaded table for the text and passes it through UnescapeLineBreaks. SetLanguage stores the new
 * number first, then relabels, then invokes languageChanged, so labels and listeners already look
 * up in the new language.
 */
#include "game/shell/LocalizationManager.h"

#include "engine/core/World.h"
#include "game/profile/DataManager.h"
#include "game/shell/LocalizationUILabel.h"
#include "game/tables/ConfigManager.h"

namespace quelvar {
namespace {
constexpr std::string_view ESCAPED_LINE_BREAK = "\\n";
constexpr char LINE_BREAK = '\n';
}  // namespace

std::string LocalizationManager::GetString(std::string_view id) const {
    const std::shared_ptr<const LocalizationTable>& table = ConfigManager::localizationTable;
    if (!table) return {};
    DataManager* data = DataManager::instance();
    if (data == nullptr) return {};  // no world, so no player and no language
    const int32_t language = data->languageID();
    // The table answers "" for a number outside the eight languages.
    return UnescapeLineBreaks(table->GetString(id, static_cast<VQLocale>(language)));
}

void LocalizationManager::SetLanguage(int32_t languageID) {
    DataManager* data = DataManager::instance();
    if (data == nullptr) return;
    data->SetlanguageID(languageID);
    if (qv::World* world = qv::World::Current()) {
        for (LocalizationUILabel* label : world->FindObjectsOfType<LocalizationUILabel>()) label->Relabel();
    }
    languageChanged.Invoke();
}

// Copies the stretches between escapes and puts one real break for each. For the four characters
// a\nb the escape is found at 1, "a" and a break are written, from becomes 3, and the final append
// adds "b".
std::string LocalizationManager::UnescapeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(ESCAPED_LINE_BREAK); at != std::string_view::npos;
         at = text.find(ESCAPED_LINE_BREAK, from)) {
        out.append(text, from, at - from);
        out.push_back(LINE_BREAK);
        from = at + ESCAPED_LINE_BREAK.size();
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

}  // namespace quelvar
