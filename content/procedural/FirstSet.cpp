/*
 * Makes each picture and sound with its factory's default arguments and registers it under its
 * name in FirstSetNames, pictures as textures and sounds as audio clips.
 */
#include "content/procedural/FirstSet.h"

#include "content/procedural/ArtFactory.h"
#include "content/procedural/SoundFactory.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

namespace qv::procedural {

bool RegisterFirstSet() {
    using N = FirstSetNames;
    bool ok = true;  // each failure is logged where it happens
    // &= does not short-circuit, so one failure does not stop the assets after it, and ok ends
    // true only if each one registered. A zero from Create counts as failure.
    ok &= Textures::Create(N::PLAYER_SHIP, ArtFactory::PlayerShip()) != 0;
    ok &= Textures::Create(N::ENEMY_SHIP, ArtFactory::EnemyShip()) != 0;
    ok &= Textures::Create(N::PLAYER_BULLET, ArtFactory::PlayerBullet()) != 0;
    ok &= Textures::Create(N::ENEMY_BULLET, ArtFactory::EnemyBullet()) != 0;
    ok &= Textures::Create(N::EXPLOSION_PARTICLE, ArtFactory::ExplosionParticle()) != 0;
    ok &= Textures::Create(N::GLOW, ArtFactory::Glow()) != 0;
    ok &= Textures::Create(N::BACKGROUND, ArtFactory::BackgroundStrip()) != 0;
    ok &= RegisterAudioClip(N::EXPLOSION_SOUND, SoundFactory::Explosion());
    ok &= RegisterAudioClip(N::SHOT_SOUND, SoundFactory::Shot());
    ok &= RegisterAudioClip(N::BATTLE_MUSIC, SoundFactory::MusicLoop());
    return ok;
}

}  // namespace qv::procedural
