/*
 * Turns a weapon record and a preset into timed volleys of pooled bullets. SetUp loads the preset,
 * aims the gun and makes sure the pool has the bullet's template; Update then counts coolDown down
 * and calls ShootGuns, which places each bullet and launches it through SetDisplay. Refire reaches
 * the same ShootGuns outside the countdown.
 */
#include "game/battle/player/BulletLineForm.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/Resources.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/player/BulletLine.h"

namespace quelvar {
namespace {
constexpr float PI = 3.14159265f;
}  // namespace

void BulletLineForm::SetUp(const PlayerBulletConfigRecord& record, qv::Transform* gunPoint_) {
    gunPoint = gunPoint_;
    playerBulletConfigRecord = record;
    // The preset must load first: coolDown copies its weaponFireRate, EnsureBulletPool reads its
    // numberPreload, and the height ratio below multiplies its bulletSpeed.
    SetUpBulletForm();
    coolDown = weaponFireRate;
    bulletColour = qv::Color::White();
    // atan2(1, 0) is pi / 2, so the form is turned to 90 degrees.
    aimAngle = std::atan2(1.0f, 0.0f);
    if (aimAngle < 0) aimAngle += 2 * PI;
    transform().SetLocalRotationZ(aimAngle * 180.0f / PI);
    EnsureBulletPool();
    if (qv::Transform* point = gunPoint.Get()) transform().SetPosition(point->Position());
    isStart = true;
    const BattleHost* host = BattleHost::Current();
    bulletSpeed *= host != nullptr && host->scaleRatioHeight > 0 ? host->scaleRatioHeight : 1;
}

void BulletLineForm::EnsureBulletPool() {
    const PlayerBulletConfigRecord& r = playerBulletConfigRecord;
    qv::PoolManager& pools = qv::PoolManager::Of(world());
    qv::SpawnPool* pool = pools.Find(r.name);
    // The battle scene brings one pool per weapon; one made here serves as well.
    if (pool == nullptr) pool = pools.CreatePool(r.name);
    bulletPool = pool;
    if (pool == nullptr || pool->HasTemplate(r.prefab)) return;
    // Twice numberPreload serves as both preload and cap: the default 4 gives 8.
    pool->AddTemplate(r.prefab, "Player/Bullet/" + r.prefab, {.preload = 2 * numberPreload, .cap = 2 * numberPreload});
}

void BulletLineForm::Update() {
    if (!isStart) return;
    const float dt = qv::Time::DeltaTime();
    coolDown -= dt;
    if (coolDown <= 0 && autoFire) {
        ShootGuns();
        coolDown = weaponFireRate;
    }
    if (pingPongSpread) {
        pingPongTime += dt;
        const float range = bulletSpreadPingPongMax - bulletSpreadPingPongMin;
        if (range > 0) {
            // A triangle wave: with limits 0.1 and 0.5 the range is 0.4 and the period 0.8, so t =
            // 0.6 is on the way back and gives 0.1 + 0.8 - 0.6 = 0.3. The next volley uses it.
            const float t = std::fmod(pingPongTime * spreadPingPongSpeed, 2 * range);
            bulletSpread = bulletSpreadPingPongMin + (t <= range ? t : 2 * range - t);
        }
    }
}

// coolDown is left as it is. A one-shot form is silenced again by the volley it fires here.
void BulletLineForm::Refire() {
    isNoFire = false;
    ShootGuns();
}

void BulletLineForm::ShootGuns() {
    if (isNoFire) return;
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayHommingFly();
    const int n = bulletCount;
    const float S = bulletSpread, D = bulletSpacing, R = bulletRandomness;
    // For 2 bullets with spread 0.1 and spacing 0.1, the angles are -0.05 and +0.05 about the aim
    // and the offsets +0.05 and -0.05. A single bullet goes straight from the mount, which also
    // avoids dividing by n - 1 = 0.
    if (n > 1) {
        bulletSpreadInitial = -S / 2;
        bulletSpreadIncrement = S / static_cast<float>(n - 1);
        bulletSpacingInitial = D / 2;
        bulletSpacingIncrement = D / static_cast<float>(n - 1);
    } else {
        bulletSpreadInitial = bulletSpreadIncrement = bulletSpacingInitial = bulletSpacingIncrement = 0;
    }
    qv::SpawnPool* pool = bulletPool.Get();
    const qv::Transform* point = gunPoint.Get();
    if (pool == nullptr || point == nullptr) return;
    const qv::Vector3 gun = point->Position();
    // The depth axis of a 2D mount point has no x or y part.
    const qv::Vector3 fwd{0, 0, 1};
    for (int i = 0; i < n; ++i) {
        const float o = bulletSpacingInitial - static_cast<float>(i) * bulletSpacingIncrement;
        const float r1 = qv::Random::Value(), r2 = qv::Random::Value();
        // With the aim straight up, aimAngle - PI / 2 is 0, so the offset runs along x. The random
        // part shifts each axis by up to R / 2 either way.
        const float x = gun.x + fwd.x * o + std::cos(aimAngle - PI / 2) * o + r1 * R - R / 2;
        const float y = gun.y + fwd.y * o + std::sin(aimAngle - PI / 2) * o + r2 * R - R / 2;
        qv::GameObject* object = pool->Spawn(playerBulletConfigRecord.prefab, {x, y, 0}, 0);
        BulletLine* bullet = object != nullptr ? object->GetComponent<BulletLine>() : nullptr;
        if (bullet == nullptr) continue;
        bullet->directionAngle = aimAngle + bulletSpreadInitial + static_cast<float>(i) * bulletSpreadIncrement;
        bullet->speed = bulletSpeed;
        bullet->bulletXPosition = x;
        bullet->bulletYPosition = y;
        object->transform().SetParent(nullptr);
        // Tinted before it starts: in flight the bullet is drawn with the look it started with.
        if (qv::SpriteRenderer* sprite = bullet->bulletSpriteRenderer.Get()) sprite->SetColor(bulletColour);
        // Comes last because SetDisplay reads directionAngle and puts the bullet in flight; speed
        // and position must be in place by then.
        bullet->SetDisplay(playerBulletConfigRecord.damage, playerBulletConfigRecord.name);
    }
    if (oneShot) isNoFire = true;
}

}  // namespace quelvar
