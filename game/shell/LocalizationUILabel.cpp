#include "game/shell/LocalizationUILabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UILabel.h"
#include "game/shell/LocalizationManager.h"

namespace quelvar {

void LocalizationUILabel::Relabel() {
    qv::UILabel* label = gameObject().GetComponent<qv::UILabel>();
    if (label == nullptr) {
        qv::Log::Error("[LocalizationUILabel] No label on \"" + gameObject().Name() + "\" for text " + id);
        return;
    }
    label->SetText(LocalizationManager::instance()->GetString(id));
}

}  // namespace quelvar
