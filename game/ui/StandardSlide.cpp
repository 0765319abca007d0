#include "game/ui/StandardSlide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/base/SoundManager.h"
#include "game/ui/UiSeams.h"

namespace quelvar {

namespace {
// Moves the object's local y, keeping x and z. Earlier moves of the same
// object are ended first: a screen left before its entrance has settled
// must not have two moves pulling its panel different ways.
qv::TweenHandle MoveLocalY(qv::GameObject& object, float y, float seconds) {
    qv::Tween::Cancel(&object);
    qv::Transform& t = object.transform();
    qv::Vector3 to = t.LocalPosition();
    to.y = y;
    return qv::Tween::LocalMove(t, to, seconds);
}

// The boot scene's sound manager; a screen shown without one (a test, a
// tool) stays silent rather than making an empty manager.
void PlaySwitchViewSound() {
    SoundManager* sound = SoundManager::IsInstanceValid() ? SoundManager::instance()
                                                          : qv::GameObject::FindObjectOfType<SoundManager>();
    if (sound != nullptr) sound->PlaySwicthView();
}
}  // namespace

void StandardSlide::Enter(qv::GameObject* centerPanel, qv::GameObject* bottomButton, bool withTopBar) {
    PlaySwitchViewSound();
    if (centerPanel != nullptr) {
        centerPanel->transform().SetLocalPosition(PANEL_ENTRY_START);
        MoveLocalY(*centerPanel, PANEL_ON_SCREEN_Y, PANEL_ENTRY_SECONDS).SetEase(qv::Ease::OutBack);
    }
    if (bottomButton != nullptr) {
        bottomButton->transform().SetLocalPosition(BUTTON_ENTRY_START);
        MoveLocalY(*bottomButton, BUTTON_ON_SCREEN_Y, BUTTON_ENTRY_SECONDS)
            .SetDelay(BUTTON_ENTRY_DELAY)
            .SetEase(qv::Ease::Linear);
    }
    if (withTopBar && UiSeams::animationWalkInInRanking) UiSeams::animationWalkInInRanking();
}

void StandardSlide::Exit(qv::GameObject* centerPanel, qv::GameObject* bottomButton, bool restoreBackButton) {
    if (centerPanel != nullptr) {
        qv::TweenHandle move = MoveLocalY(*centerPanel, PANEL_EXIT_Y, PANEL_EXIT_SECONDS)
                                   .SetDelay(PANEL_EXIT_DELAY)
                                   .SetEase(qv::Ease::InBack);
        if (restoreBackButton) move.OnComplete(&StandardSlide::RestoreBackButton);
    } else if (restoreBackButton) {
        RestoreBackButton();  // nothing to wait for
    }
    if (bottomButton != nullptr) {
        MoveLocalY(*bottomButton, BUTTON_EXIT_Y, BUTTON_EXIT_SECONDS).SetEase(qv::Ease::InBack);
    }
}

void StandardSlide::RestoreBackButton() {
    if (UiSeams::setBackButton) UiSeams::setBackButton(BACK_BUTTON_SPRITE, true);
}

}  // namespace quelvar
