#pragma once
// The two interface sounds every menu screen plays. A screen shown without
// the boot scene's sound manager (a test, a tool) stays silent rather than
// making an empty manager.
#include "game/base/SoundManager.h"

namespace quelvar::screen_sounds {

inline void PlayClick() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayAudioClick();
}
inline void PlaySwitchView() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlaySwicthView();
}

}  // namespace quelvar::screen_sounds
