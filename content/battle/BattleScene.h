#pragma once
// The battle scene "Game": camera, the scrolling background, every pool the
// battle takes from ("Effects", "BulletEnemy", "ItemBullet"; the wave director
// makes "EnemyPool" and "EnemyGunPool", each weapon its own), the wave
// director, and the hooks through which the enemy side reaches the ship.
namespace qv {
class World;
}

namespace quelvar::content {

void BuildBattleScene(qv::World& world);

}  // namespace quelvar::content
