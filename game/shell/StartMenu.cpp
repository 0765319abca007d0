#include "game/shell/StartMenu.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/base/GameConfig.h"
#include "game/shell/GameManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewIndexName.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

void StartMenu::Start() {
    GameManager* manager = GameManager::instance();
    ViewIndex first = manager != nullptr ? manager->selectedInfo.targetViewIndex : ViewIndex::StartView;
    // A battle's end opens the menu on the rankings, a screen of a later build:
    // until its template exists the player lands on the start screen, not on nothing.
    const std::string name = ViewIndexName(first);
    if (first != ViewIndex::StartView && !qv::Resources::HasTemplate(std::string(GameConfig::GUI_PREFAB_BASE_PATH) + name)) {
        qv::Log::Message("[StartMenu] No " + name + " yet; the menu opens on the start screen");
        first = ViewIndex::StartView;
    }
    ViewManager::SwitchView(first, [] {
        MainUI* shell = MainUI::instance();
        if (shell == nullptr) return;
        if (qv::UITexture* background = shell->BG.Get()) background->SetTextureName(MENU_BACKGROUND);
    });
}

}  // namespace quelvar
