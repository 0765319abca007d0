#pragma once
// The one-shot effects of the sound bank: interface sounds, explosions, the
// ship being hit, pickups and the homing missiles. Each is synthesised with
// fixed seeds, so it is the same on every run; each starts and ends at
// silence, so it never clicks.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace quelvar::content {

class EffectSounds {
public:
    // A short, dry tick for buttons.
    static std::shared_ptr<qv::AudioClip> Click(std::string name);
    // An airy swish as screens slide.
    static std::shared_ptr<qv::AudioClip> SwitchView(std::string name);
    // Three different big blasts (variant 0, 1, 2) and three small pops.
    static std::shared_ptr<qv::AudioClip> LargeExplosion(std::string name, int variant);
    static std::shared_ptr<qv::AudioClip> SmallExplosion(std::string name, int variant);
    // The player's ship taking a bullet: a dull, distorted knock.
    static std::shared_ptr<qv::AudioClip> PlayerHit(std::string name);
    // A bright rising chime for a collected pickup.
    static std::shared_ptr<qv::AudioClip> GetItem(std::string name);
    // A missile's impact and its rising launch whoosh.
    static std::shared_ptr<qv::AudioClip> HommingExplosion(std::string name);
    static std::shared_ptr<qv::AudioClip> HommingFly(std::string name);
    // The player's ship breaking apart: the longest, deepest blast.
    static std::shared_ptr<qv::AudioClip> PlayerExplosion(std::string name);
};

}  // namespace quelvar::content
