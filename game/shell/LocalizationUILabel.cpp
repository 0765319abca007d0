/*
 * Writes the localised text into the label beside it, and skips the lookup when table, language,
 * id and shown text all match what was last written.
 */
#include "game/shell/LocalizationUILabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "game/profile/DataManager.h"
#include "game/shell/LocalizationManager.h"
#include "game/tables/ConfigManager.h"

namespace quelvar {

void LocalizationUILabel::Relabel() {
    qv::UILabel* label = gameObject().GetComponent<qv::UILabel>();
    if (label == nullptr) {
        qv::Log::Error("[LocalizationUILabel] No label on \"" + gameObject().Name() + "\" for text " + id);
        return;
    }
    const DataManager* data = DataManager::instance();
    // Stands for no DataManager, and is also the initial value of labelledLanguage.
    std::int32_t language = -1;
    if (data != nullptr) language = data->languageID();
    const LocalizationTable* table = ConfigManager::localizationTable.get();
    // Without a table there is never a match. The shown text is compared too, so a text that other
    // code wrote over the label is replaced.
    if (table != nullptr && table == labelledTable && language == labelledLanguage && id == labelledId &&
        label->Text() == labelledText) {
        return;
    }
    label->SetText(LocalizationManager::instance()->GetString(id));
    labelledTable = table;
    labelledLanguage = language;
    labelledId.assign(id);
    labelledText.assign(label->Text());
}

}  // namespace quelvar
