/*
 * Passes requests from the screens on to the menu shell, looking the shell up afresh on each call
 * so that no pointer to it is kept. Without a shell the calls do nothing, except the scene change,
 * which then goes straight to the current world.
 */
#include "game/screens/MenuShellBridge.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIButton.h"
#include "game/ui/MainUI.h"

namespace quelvar {

namespace {
MainUI* Shell() { return MainUI::FindInstance(); }
}  // namespace

void MenuShellBridge::WalkInForShipSelection() {
    MainUI* shell = Shell();
    if (shell == nullptr) return;
    // The state is compared by the hash of its name, so this string must match the animator's
    // state exactly.
    if (shell->State() == qv::UIAnimator::StringToHash("MainUIStart")) {
        shell->AnimationWalkIn();
    } else {
        shell->OpenFeature();
    }
}

void MenuShellBridge::CloseFeature() {
    if (MainUI* shell = Shell()) shell->CloseFeature();
}

void MenuShellBridge::ChangeScence(int level) {
    if (MainUI* shell = Shell()) {
        shell->ChangeScence(level);
        return;
    }
    // No shell (a screen on its own): the scene loads without the loading picture.
    if (qv::World* world = qv::World::Current()) world->Scenes().LoadScene(level);
}

void MenuShellBridge::EnableSettingButton() {
    MainUI* shell = Shell();
    if (shell == nullptr) return;
    if (qv::UIButton* button = shell->settingBtn.Get()) button->SetIsEnabled(true);
}

}  // namespace quelvar
