#include "game/screens/MenuShellBridge.h"

#include "engine/core/Engine.h"
#include "game/ui/MainUI.h"

namespace quelvar {

namespace {
MainUI* Shell() { return MainUI::IsInstanceValid() ? MainUI::instance() : qv::GameObject::FindObjectOfType<MainUI>(); }
}  // namespace

void MenuShellBridge::WalkInForShipSelection() {
    if (Shell() == nullptr) return;
}

void MenuShellBridge::CloseFeature() {
    if (Shell() == nullptr) return;
}

void MenuShellBridge::ChangeScence(int level) {
    if (Shell() == nullptr) {
        if (qv::World* world = qv::World::Current()) world->Scenes().LoadScene(level);
        return;
    }
    if (qv::World* world = qv::World::Current()) world->Scenes().LoadScene(level);
}

void MenuShellBridge::EnableSettingButton() {}

}  // namespace quelvar
