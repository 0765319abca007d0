#include "game/shell/StartMenu.h"

#include "game/shell/GameManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

void StartMenu::Start() {
    GameManager* manager = GameManager::instance();
    const ViewIndex first = manager != nullptr ? manager->selectedInfo.targetViewIndex : ViewIndex::StartView;
    ViewManager::SwitchView(first, [] {
        MainUI* shell = MainUI::instance();
        if (shell == nullptr) return;
        if (qv::UITexture* background = shell->BG.Get()) background->SetTextureName(MENU_BACKGROUND);
    });
}

}  // namespace quelvar
