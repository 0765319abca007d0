/*
 * Drives one mounted gun: a routine fires volleys at fixed intervals while Update turns the
 * picture toward the player. SetDisplay must run before StartShoot, since it sets the damage and
 * draw order that each volley passes on, and StartShoot opens the gun to damage. A gun shot down
 * tells its ship first and then returns to its pool; one removed by the ship goes straight back
 * through OndestroyGun.
 */
#include "game/battle/enemy/EnemyGun.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemySeams.h"

namespace quelvar {
namespace {
constexpr const char* SHOOT_ROUTINE = "Shooting";

qv::Transform* FindPlayer() {
    qv::GameObject* player = qv::GameObject::FindWithTag("Player");
    return player != nullptr ? &player->transform() : nullptr;
}
}  // namespace

void EnemyGun::Awake() {
    transFormGun = &transform();
    playerTransform = FindPlayer();
}

void EnemyGun::OnSpawned() {
    isDestroy = false;
    countTarget = 0;
    isStart = false;
    volleys = 0;
    // The player ship may have been created after the pool was filled.
    if (!playerTransform) playerTransform = FindPlayer();
}

void EnemyGun::OnDespawned() {
    StopShooting();
    isDestroy = true;
    transform().SetLocalScale(qv::Vector3::One());
}

void EnemyGun::SetDisplay(const GunConfigRecord& record, EnemyController* ship, int indexShipInWave, int hpIncrease,
                          int rateDame) {
    transform().SetLocalScale(qv::Vector3::One());
    indexSorttinglayer = 4 * indexShipInWave + 1;
    if (qv::SpriteRenderer* image = imageGun.Get()) image->SetSortingOrder(indexSorttinglayer);
    gunConfigRecord = record;
    enemyController = ship;
    hp = hpIncrease + record.hp;
    // The multiplier scales damage but not hit points: factor 3 on a record of 4 gives 12.
    damge = rateDame * record.damage;
}

void EnemyGun::StartShoot() {
    // Ends an earlier loop, so a second call restarts the timing instead of doubling the fire.
    StopShooting();
    isStart = true;
    StartRoutine(SHOOT_ROUTINE, Shooting());
}

// With timeRepeatShot 2 and repeatRate 1 the volleys come at 0, 2, 3 and 4 s.
qv::Routine EnemyGun::Shooting() {
    ShotBullet();
    co_await qv::WaitForSeconds(timeRepeatShot);
    for (;;) {
        ShotBullet();
        co_await qv::WaitForSeconds(repeatRate);
    }
}

void EnemyGun::StopShooting() { StopRoutine(SHOOT_ROUTINE); }

void EnemyGun::ShotBullet() {
    if (!HasPattern()) return;
    ++volleys;
    if (isBack) {
        if (qv::SpriteRenderer* image = imageGun.Get()) {
            qv::Transform& picture = image->transform();
            qv::Tween::LocalMove(picture, {0, 0.1f, 0}, 0.2f).SetEase(qv::Ease::InOutQuint);
            // The delay equals the length of the move out, so the way back starts as that ends.
            qv::Tween::LocalMove(picture, {0, 0, 0}, 0.1f).SetDelay(0.2f).SetEase(qv::Ease::Linear);
        }
    }
    if (EnemySeams::IsGameStart()) FirePattern(indexSorttinglayer + 1, damge);
}

qv::Transform* EnemyGun::PictureTransform() {
    if (imageGun.Get() == nullptr) return nullptr;
    if (!(pictureOf.RawId() == imageGun.RawId())) {
        picture = &imageGun->transform();
        pictureOf = imageGun;
    }
    return picture.Get();
}

void EnemyGun::Update() {
    if (isRotate && EnemySeams::IsGameStart()) {
        qv::Transform* turret = PictureTransform();
        qv::Transform* player = playerTransform.Get();
        if (turret != nullptr && player != nullptr) {
            qv::Transform& picture = *turret;
            // Points from the player to the gun, so the picture's up side turns away and its lower
            // side faces the player. It is not normalised, so a distant player pulls the aim round
            // faster.
            const qv::Vector3 d = picture.Position() - player->Position();
            const qv::Vector3 up = picture.Up();
            const float t = std::clamp(qv::Time::DeltaTime(), 0.0f, 1.0f);
            const qv::Vector3 blended = up + (d - up) * t;
            if (blended.x != 0 || blended.y != 0) {
                picture.SetRotationZ(std::atan2(-blended.x, blended.y) * 57.29578f);
            }
        }
    }
    FollowAnchorWhileFiring();
}

void EnemyGun::SetHP(int value) {
    if (!isStart) return;
    hp = value;
    if (hp > 0 || isDestroy) return;
    EnemyController* ship = enemyController.Get();
    if (ship == nullptr) return;
    // Set before the ship is told, so further hits do not report the same gun again; the gun is
    // still on its mount during the call.
    isDestroy = true;
    ship->OnUpdateGunDestroy(this);
    ReturnToPool();
}

void EnemyGun::OndestroyGun() {
    StopShooting();
    isDestroy = true;
    ReturnToPool();
}

void EnemyGun::ReturnToPool() {
    qv::SpawnPool* pool = qv::PoolManager::Pools()[POOL_NAME];
    if (pool != nullptr && pool->IsSpawned(&gameObject())) pool->Despawn(&gameObject());
}

}  // namespace quelvar
