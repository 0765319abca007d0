/*
 * Turns each step of the inherited emitter's pattern into a pooled bullet. Shot stores the damage
 * and starts the volley; Emit then spawns, dresses and launches each bullet with that stored
 * damage, while AimPoint falls back to the tagged player when the base has no target.
 */
#include "game/battle/enemy/EnemyBulletShot.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/battle/enemy/BulletEnemyPool.h"

namespace quelvar {

bool EnemyBulletShot::Shot(int order, int damage) {
    // Set before Fire because Emit reads this field, not an argument, for each bullet.
    damge = damage;
    return Fire(order, damage);
}

bool EnemyBulletShot::AimPoint(qv::Vector2& out) const {
    if (BulletPatternEmitter::AimPoint(out)) return true;
    const qv::Transform* player = taggedPlayer.Find(world());
    if (player == nullptr) return false;
    out = player->Position().XY();
    return true;
}

std::uint16_t EnemyBulletShot::SpriteFor(BulletEnemyPool& pool) {
    // Composed without the heap, and only when the number or the pool changes.
    if (spriteTypeIndex != TypeIndex || spritePool.Get() != &pool) {
        // An int takes at most 11 characters, so with "EB_" at most 14 of the 24 are used and the
        // number fits.
        char name[24] = "EB_";
        const auto end = std::to_chars(name + 3, name + sizeof name, TypeIndex).ptr;
        spriteIndex = pool.Field().SpriteIndex(std::string_view(name, static_cast<std::size_t>(end - name)));
        spriteTypeIndex = TypeIndex;
        spritePool = &pool;
    }
    return spriteIndex;
}

void EnemyBulletShot::Emit(const qv::BulletEmission& e) {
    BulletEnemyPool* pool = BulletEnemyPool::Current();
    const EnemyBulletRef bullet = pool != nullptr
                                      ? pool->Spawn(bulletName, qv::Vector3(e.position), e.emitterRotation)
                                      : EnemyBulletRef{};
    if (!bullet) {
        qv::Log::Error("null");
        return;
    }
    pool->SetSpriteAndOrder(bullet.Id(), SpriteFor(*pool), e.order);
    pool->Launch(bullet.Id(), e.motion, damge);
}

}  // namespace quelvar
