#pragma once
// Templates of the player's side of a battle: the six ships "Player/Ship/...",
// the line-gun weapons "Player/Gun/..." and their bullets "Player/Bullet/...",
// the pickups of the pool "ItemBullet", the display effects
// "Player/ItemBullet/..." and the bullets' hit spark in "Effects".
namespace qv {
class SpawnPool;
}

namespace quelvar::content {

// Player bullets meet enemy guns and ships only.
inline constexpr int PLAYER_BULLET_LAYER = 10;

void RegisterPlayerTemplates();
// The pickups' sub-pools of "ItemBullet", and the hit spark in "Effects".
void FillItemPool(qv::SpawnPool& items);
void FillPlayerEffects(qv::SpawnPool& effects);

}  // namespace quelvar::content
