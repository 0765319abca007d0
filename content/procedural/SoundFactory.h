#pragma once
// The first set of sounds, synthesised: an explosion, a shot and a battle
// music loop. Deterministic: the same samples on every run.
#include <memory>

#include "content/procedural/Sequencer.h"
#include "engine/audio/AudioClip.h"

namespace qv::procedural {

class SoundFactory {
public:
    static constexpr float EXPLOSION_SECONDS = 1.4f;
    static constexpr float SHOT_SECONDS = 0.16f;

    static std::shared_ptr<AudioClip> Explosion();
    static std::shared_ptr<AudioClip> Shot();
    // The battle loop's score: A minor, 140 beats a minute, eight bars.
    static Sequence BattleScore();
    static std::shared_ptr<AudioClip> MusicLoop();
};

}  // namespace qv::procedural
