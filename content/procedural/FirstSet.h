#pragma once
// The first set of procedural pictures and sounds under the names the
// templates use: pictures become textures (and so sprites of the same name),
// sounds become audio clips in Resources. Called once at start-up.
namespace qv::procedural {

struct FirstSetNames {
    static constexpr const char* PLAYER_SHIP = "Art/PlayerShip";
    static constexpr const char* ENEMY_SHIP = "Art/EnemyShip";
    static constexpr const char* PLAYER_BULLET = "Art/PlayerBullet";
    static constexpr const char* ENEMY_BULLET = "Art/EnemyBullet";
    static constexpr const char* EXPLOSION_PARTICLE = "Art/ExplosionParticle";
    static constexpr const char* GLOW = "Art/Glow";
    static constexpr const char* BACKGROUND = "Art/Background";
    static constexpr const char* EXPLOSION_SOUND = "Sound/Explosion";
    static constexpr const char* SHOT_SOUND = "Sound/Shot";
    static constexpr const char* BATTLE_MUSIC = "Music/Battle";
};

// Draws, synthesises and registers the whole set; false (logged) if any part failed to register.
bool RegisterFirstSet();

}  // namespace qv::procedural
