/*
 * The hooks are static and outlive a battle, so a hook added to the struct must be cleared here
 * too.
 */
#include "game/battle/enemy/EnemySeams.h"

namespace quelvar {

void EnemySeams::Reset() {
    metrics = {};
    isGameStart = nullptr;
    shakeCamera = nullptr;
    smallExplosion = nullptr;
    largeExplosion = nullptr;
    updatePoint = nullptr;
    configShip = nullptr;
    isBulletFull = nullptr;
    dropPickup = nullptr;
    showComboBanner = nullptr;
    isBuyBulletDrop = nullptr;
    isBuyHpDrop = nullptr;
}

}  // namespace quelvar
