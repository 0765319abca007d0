#include "game/ui/MainUI.h"

#include "engine/core/GameObject.h"

namespace quelvar {

void MainUI::Setup() { setUp = true; }

void MainUI::HideMainUI() {
    if (qv::Transform* bar = topBar.Get()) bar->gameObject().SetActive(false);
}

}  // namespace quelvar
