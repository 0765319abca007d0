#pragma once
// The player's weapon sounds. The gun sounds loop while a weapon fires (one
// per gun sound index, each its own kind of fire), as does the hum of the
// fanned beams; the others are one-shots. Loops are exactly whole: their
// last sample runs into the first with no click.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace quelvar::content {

class WeaponSounds {
public:
    static constexpr int GUN_SOUNDS = 6;

    // 0 pulse guns, 1 particle stream, 2 heavy cannon, 3 blaster, 4 plasma, 5 rotary cannon.
    static std::shared_ptr<qv::AudioClip> Canon(std::string name, int index);
    // A crackling electric arc.
    static std::shared_ptr<qv::AudioClip> Electric(std::string name);
    // The two-tone chirp of a beam locking on a target.
    static std::shared_ptr<qv::AudioClip> LazerTarget(std::string name);
    // A short sizzle where a beam touches.
    static std::shared_ptr<qv::AudioClip> LazerHit(std::string name);
    // A single laser bolt.
    static std::shared_ptr<qv::AudioClip> Lazer(std::string name);
    // A charge beam widening.
    static std::shared_ptr<qv::AudioClip> LazerLine(std::string name);
    // The steady hum of the fanned beams, looping.
    static std::shared_ptr<qv::AudioClip> LazerNLine(std::string name);
};

}  // namespace quelvar::content
