/*
 * Carries one pooled shot from launch to return. SetDisplay derives the flight direction from
 * directionAngle, raises isShoot and enters the bullet in the world's LineBulletField, so the
 * angle must be set before that call. A hit or a flight past the top ends in ReturnToPool, which
 * lowers isShoot and leaves the field before the object goes back to its pool.
 */
#include "game/battle/player/BulletLine.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/player/LineBulletField.h"

namespace quelvar {

// Trail and glow sizes are multiplied in place, so this belongs in the once-per-object Awake;
// repeated at each spawn, the factors would compound.
void BulletLine::Awake() {
    X = 0.01f * static_cast<float>(qv::Screen::Width());
    Y = 0.01f * static_cast<float>(qv::Screen::Height());
    const float scale = sizeEffect * BattleHost::WidthScale();
    if (qv::TrailRenderer* t = trail.Get()) {
        t->SetSortingLayerName("bullet");
        t->SetStartWidth(t->StartWidth() * scale);
        t->SetEndWidth(t->EndWidth() * scale);
        t->SetTime(t->Time() * sizeEffect);
    }
    if (qv::ParticleSystem* glow = particleEff.Get()) {
        glow->sortingLayerName = "bullet";
        glow->startSize *= scale;
        glow->startSpeed *= scale;
    }
}

// The scale is assigned, not multiplied, so a reused bullet ends up the same size each time.
void BulletLine::OnSpawned() { transform().SetLocalScale(qv::Vector3::One() * (0.6f * BattleHost::WidthScale())); }

void BulletLine::SetDisplay(int damge_, const std::string& name) {
    damge = damge_;
    // Its home is the pool of this name, found again only when the name changes.
    if (namePrefab != name) {
        namePrefab = name;
        pool.Reset();
    }
    transform().SetLocalRotationZ(directionAngle * 180.0f / 3.14159265f);
    cosparam = std::cos(directionAngle);
    sinParam = std::sin(directionAngle);
    isShoot = true;
    if (LineBulletField* flight = LineBulletField::Of(world())) flight->Add(*this);
}

void BulletLine::Land() {
    if (LineBulletField* flight = field.Get()) flight->Remove(*this);
    flightSlot = -1;
}

void BulletLine::OnDespawned() {
    isShoot = false;
    Land();
}

void BulletLine::OnDestroy() { Land(); }

void BulletLine::OnTriggerEnter2D(qv::Collider2D& other) {
    // The first hit lowers isShoot, so a second collider touched in the same step takes no damage.
    if (!isShoot) return;
    qv::GameObject& target = other.gameObject();
    if (target.CompareTag("EnemyGun")) {
        EnemyGun* gun = target.GetComponent<EnemyGun>();
        if (gun == nullptr) return;
        gun->SetHP(gun->HP() - damge);
    } else if (target.CompareTag("EnemyShip")) {
        EnemyController* ship = target.GetComponent<EnemyController>();
        if (ship == nullptr) return;
        ship->SetHP(ship->HP() - damge);
    } else {
        return;
    }
    // Without an "Effects" pool the hit still counts and the bullet still goes home; just the
    // flash is left out.
    if (qv::SpawnPool* effects = qv::PoolManager::Pools()["Effects"]) {
        effects->Spawn(HIT_EFFECT, {bulletXPosition, bulletYPosition, 0}, 0);
    }
    ReturnToPool();
}

void BulletLine::ReturnToPool() {
    isShoot = false;
    Land();
    qv::PoolInstance* mark = poolMark.Get();
    if (mark == nullptr) {
        mark = qv::PoolInstance::Of(gameObject());
        poolMark = mark;
    }
    // Only a bullet out of the pool its weapon names goes home; the pool
    // would refuse (and log) any other.
    if (mark == nullptr || !mark->IsSpawned() || gameObject().IsDestroyed()) return;
    // The found pool is kept until SetDisplay gets another name; an empty result is looked up
    // again at the next return.
    qv::SpawnPool* home = pool.Get();
    if (home == nullptr) {
        home = qv::PoolManager::Pools()[namePrefab];
        pool = home;
    }
    if (home != nullptr && mark->Pool() == home) home->Despawn(&gameObject());
}
}  // namespace quelvar
