#pragma once
// The enemy side's object templates: the ships "Enemy/EnemyShip/Enemy1".."10"
// (picture, collider, mount points), the guns "Enemy/EnemyGun/Gun1".."21"
// (turret, collider, bullet pattern, timing) and the effects of the pool
// "Effects" ("Burning", "fireExplosion", "fireExplosion_Large",
// "eff_BulletEnemy"), with their pictures. Enemy colliders sit on the beam
// layer and carry the tags the player's weapons look for.
namespace qv {
class SpawnPool;
}

namespace quelvar::content {

struct EnemyContent {
    static constexpr int BEAM_LAYER = 9;  // beams cast their rays on this layer only
    static constexpr const char* SHIP_TAG = "EnemyShip";
    static constexpr const char* GUN_TAG = "EnemyGun";
    static constexpr int GUN_TEMPLATES = 21;
};

// Draws the pictures and registers every template (once per process; again
// after the registry was cleared).
void RegisterEnemyTemplates();
// Adds the effect templates to the pool "Effects" with their preload and caps.
void FillEffectsPool(qv::SpawnPool& effects);

}  // namespace quelvar::content
