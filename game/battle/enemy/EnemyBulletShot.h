#pragma once
// The gun's bullet pattern (`shot`): a qv::BulletPatternEmitter configured
// in the gun template, with the three fields the game adds: the bullet
// template to take from "BulletEnemy", the picture number `TypeIndex` (the
// bullets show the sprite "EB_" + TypeIndex) and `damge`.
//
//   shot->Shot(gun->indexSorttinglayer + 1, gun->damge);   // the gun's volley
//
// Shot stores the damage in `damge` and fires one volley (see
// BulletPatternEmitter.h for its frame-by-frame timing). Each bullet is
// taken from the newest "BulletEnemy" pool under `bulletName`, at the
// emitter's position and rotation, gets its sprite and the volley's draw
// order, and is launched with the pattern's motion and `damge`. A bullet
// that cannot be taken (no pool, unknown template) is reported with the
// error line "null" and skipped. Aimed patterns turn toward `aimTarget`, or
// the object tagged "Player" when it is not set.
#include <cstdint>
#include <string>

#include "engine/bullets/BulletPatternEmitter.h"
#include "engine/core/Object.h"
#include "game/battle/enemy/TaggedPlayer.h"

namespace quelvar {

class BulletEnemyPool;

class EnemyBulletShot : public qv::BulletPatternEmitter {
public:
    static constexpr const char* DEFAULT_BULLET = "BulletEnemy";

    std::string bulletName = DEFAULT_BULLET;
    int TypeIndex = 1;
    int damge = 0;

    // Fires the pattern with draw order `order` and damage `damage`; false
    // when a volley is still running (it is then not fired).
    bool Shot(int order, int damage);

protected:
    void Emit(const qv::BulletEmission& emission) override;
    bool AimPoint(qv::Vector2& out) const override;

private:
    std::uint16_t SpriteFor(BulletEnemyPool& pool);

    // The sprite index of "EB_" + TypeIndex in the pool it was looked up in.
    int spriteTypeIndex = -1;
    std::uint16_t spriteIndex = 0;
    qv::Ref<BulletEnemyPool> spritePool;
    // Asked const (AimPoint) but remembering: the cache is no part of the pattern.
    mutable TaggedPlayer taggedPlayer;
};

}  // namespace quelvar
