#pragma once
// The enemy bullet: the record of one slot of the pool "BulletEnemy". The
// bullet itself (position, motion, sprite, order) lives in the pool's
// qv::BulletField; this is what the game keeps beside it.
//
// Life of a bullet:
//   taken     BulletEnemyPool::Spawn: the template's values, then height =
//             screen height / 200 and width = screen width / 200 (half the
//             visible field in world units); still, at the given pose.
//   launched  BulletEnemyPool::Launch (ignored while Shooting): scale =
//             scaleRatioWidth, damge = the volley's damage, Shooting = true;
//             speed, acceleration and turn rate times scaleRatioHeight.
//   flying    every frame: moved (engine/bullets/BulletMotion.h), offered to
//             the ship's test when near it, returned when it leaves the
//             rectangle |x| <= width, |y| <= height.
//   returned  BulletEnemyPool::Despawn: motion stopped, Shooting = false,
//             the slot freed; every EnemyBulletRef to it reads null.
#include "engine/bullets/BulletId.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace quelvar {

class BulletEnemyPool;

struct EnemyBullet {
    int damge = 1;
    bool isCachedBySat = false;  // a protecting satellite has taken the bullet
    float height = 15;           // half the field's height, outside which the bullet is returned
    float width = 7.5f;          // half its width
    bool Shooting = false;       // in flight
};

// A bullet of a pool, for one life: null once the bullet is returned (or its
// pool is gone), even after its slot carries a new bullet.
class EnemyBulletRef {
public:
    EnemyBulletRef() = default;
    EnemyBulletRef(BulletEnemyPool* pool, qv::BulletId id);

    EnemyBullet* Get() const;
    EnemyBullet* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const EnemyBulletRef& other) const = default;

    qv::BulletId Id() const { return id; }
    BulletEnemyPool* Pool() const { return pool.Get(); }
    // Where the bullet is ((0, 0) once returned).
    qv::Vector2 Position() const;
    // Returns the bullet to its pool; false if it was already back.
    bool Despawn() const;

private:
    qv::Ref<BulletEnemyPool> pool;
    qv::BulletId id;
};

}  // namespace quelvar
