/*
 * Fits particle effects to the screen and replays the combo banner with the one text that matches
 * the combo.
 */
#include "game/battle/player/DisplayEffects.h"

#include "engine/core/GameObject.h"
#include "game/base/BattleHost.h"

namespace quelvar {

// Sizes, speeds and positions are multiplied in place, so call it once per effect: at scale 1.5 a
// second call would make the size 2.25 times the original.
void DisplayEffect::Display(int sortingOrder) {
    const BattleHost* host = BattleHost::Current();
    const float scale = BattleHost::WidthScale();
    const float rate = host != nullptr && host->rate > 0 ? host->rate : 1;
    for (qv::ParticleSystem* particles : gameObject().GetComponentsInChildren<qv::ParticleSystem>(true)) {
        particles->startSize *= scale;
        particles->startSpeed *= scale;
        particles->sortingLayerName = "Player";
        particles->sortingOrder = sortingOrder;
        qv::Transform& t = particles->transform();
        t.SetLocalPosition(t.LocalPosition() * rate);
    }
}

void Perfect::SetActiveWithCombo(int index) {
    qv::GameObject* object = banner ? banner.Get() : &gameObject();
    if (object == nullptr) return;
    // The texts are switched while the banner is off, and switching it on again replays it. An
    // index outside the list leaves every text hidden.
    object->SetActive(false);
    for (std::size_t i = 0; i < comboTextList.size(); ++i) {
        if (qv::ParticleSystem* text = comboTextList[i].Get()) {
            text->gameObject().SetActive(static_cast<int>(i) == index);
        }
    }
    object->SetActive(true);
}

}  // namespace quelvar
