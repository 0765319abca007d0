// Hits, healing, burning marks, the shield, the bomb and the enemy-bullet test.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/routine/Waits.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/ProtectedSat.h"
#include "game/profile/DataManager.h"

namespace quelvar {
namespace {
qv::SpawnPool* Effects() { return qv::PoolManager::Pools()["Effects"]; }
}  // namespace

void BasePlayer::TestEnemyBullet(EnemyBulletRef bullet, float distance) {
    EnemyBullet* record = bullet.Get();
    if (record == nullptr) return;
    // The frame's catch is open while a satellite could take a bullet: the
    // pool's `farWanted`, fitted with each frame's probe and cleared here once
    // the last free satellite has taken its bullet. Bullets beyond the hit
    // distance and the bomb come only while it is open (the field drops its
    // far reports when it closes); the bullets nearer, offered every frame,
    // skip the satellites while they are all busy. Unfitted, it stays open.
    BulletEnemyPool* pool = bullet.Pool();
    const bool catchOpen = pool == nullptr || !pool->shipTest.fit || pool->shipTest.farWanted;
    if (catchOpen && !record->isCachedBySat && distance <= disProtectedSat && protectedSatComponent) {
        const DataManager* data = DataManager::FindInstance();
        if (data != nullptr && data->isProtectedSat) {
            protectedSatComponent(bullet);
            // A satellite comes free only after the test has run: once the last
            // free one took its bullet, nothing beyond the hit distance and the
            // bomb can matter until the next probe, so the pool offers no more.
            if (pool != nullptr && !SatellitesCouldTake()) pool->shipTest.farWanted = false;
            // The satellites may have returned it; a returned bullet is done.
            record = bullet.Get();
            if (record == nullptr) return;
        }
    }
    if (isActiveBomb && distance <= disBomb) {
        bullet.Despawn();
        return;
    }
    if (distance > BattleHost::limitDamge) return;
    const qv::Transform* point = posHp ? posHp.Get() : tfPlayer.Get();
    if (point == nullptr) return;
    if (bullet.Position().y < point->Position().y) {
        const BattleHost* host = BattleHost::Current();
        const int medalShield = host != nullptr ? host->medalShield : 0;
        const int damge = record->damge;
        const int kept = static_cast<int>(std::ceil(static_cast<double>(damge * medalShield) / 200.0));
        SetDamge(kept - damge);
        if (qv::SpawnPool* effects = Effects()) {
            if (qv::GameObject* spark = effects->Spawn("eff_BulletEnemy", point->Position(), 0)) {
                spark->transform().SetLocalScale(qv::Vector3::One());
            }
        }
        bullet.Despawn();
        if (EnemyRateController* waves = EnemyRateController::FindInstance()) waves->combo = 0;
    }
    // Bullets that leave the field are returned by the pool itself.
}

float BasePlayer::HitReach() const {
    return isActiveBomb ? std::max(BattleHost::limitDamge, disBomb) : BattleHost::limitDamge;
}

bool BasePlayer::CatchOn() const {
    const DataManager* data = DataManager::FindInstance();
    return data != nullptr && data->isProtectedSat && protectedSatComponent && SatellitesCouldTake();
}

namespace {
float PaddedTestRadius(float hitReach, bool catchOn, float catchReach) {
    const float radius = catchOn ? std::max(hitReach, catchReach) : hitReach;
    // The pool compares squares, the rules plain distances: a hair more, so
    // that no bullet a rule would take is lost to rounding.
    return radius * (1 + 1e-5f);
}
}  // namespace

float BasePlayer::BulletTestRadius() const {
    return PaddedTestRadius(HitReach(), CatchOn(), disProtectedSat);
}

void BasePlayer::FitBulletTest(EnemyBulletShipTest& test) const {
    // Once a frame: each of these asks the data manager and the satellites.
    const float hitReach = HitReach();
    const bool catchOn = CatchOn();
    test.radius = PaddedTestRadius(hitReach, catchOn, disProtectedSat);
    test.nearRadius = PaddedTestRadius(hitReach, false, 0);
    test.hitReach = hitReach;
    test.farWanted = catchOn;
}

bool BasePlayer::SatellitesCouldTake() const {
    // A catch hooked up without the holder (or after it is gone) is always asked.
    const ProtectedSat* holder = satellites.Get();
    return holder == nullptr || holder->AnyFree();
}

void BasePlayer::SetDamge(int change) {
    if (isActiveShield) return;
    hp += change;
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayerHit();
    const float r = configShip.hp > 0 ? static_cast<float>(hp) / static_cast<float>(configShip.hp) : 0;
    ShowHpBar(r);
    if (r <= 0.3f && !effShipBurn2) AttachBurning(effShipBurn2, 2);
    else if (r <= 0.6f && !effShipBurn1) AttachBurning(effShipBurn1, 1);
    if (hp <= 0 && !isDead) {
        isDead = true;
        StartDeath();
    }
}

void BasePlayer::AttachBurning(qv::Ref<qv::Transform>& effect, int mountIndex) {
    qv::SpawnPool* effects = Effects();
    if (effects == nullptr || mountIndex >= static_cast<int>(lsPosGun.size())) return;
    qv::Transform* mount = lsPosGun[mountIndex].Get();
    if (mount == nullptr) return;
    qv::GameObject* burning = effects->Spawn("Burning", mount);
    if (burning == nullptr) return;
    burning->transform().SetLocalPosition({0, 0, 0});
    burning->transform().SetLocalScale(qv::Vector3::One());
    effect = &burning->transform();
}

void BasePlayer::RemoveBurning(qv::Ref<qv::Transform>& effect) {
    qv::Transform* mark = effect.Get();
    qv::SpawnPool* effects = Effects();
    if (mark == nullptr || effects == nullptr || !effects->IsSpawned(&mark->gameObject())) return;
    mark->SetParent(nullptr);
    effects->Despawn(&mark->gameObject());
    effect.Reset();
}

void BasePlayer::OnGetHP(int amount) {
    hp = std::min(hp + amount, configShip.hp);
    const float r = configShip.hp > 0 ? static_cast<float>(hp) / static_cast<float>(configShip.hp) : 0;
    ShowHpBar(r);
    if (r > 0.6f) {
        RemoveBurning(effShipBurn1);
        RemoveBurning(effShipBurn2);
    } else if (r > 0.3f) {
        RemoveBurning(effShipBurn2);
    } else if (r > 0) {
        isDead = false;
        StopDeath();
    }
}

void BasePlayer::ActiveShieldItem() {
    StopRoutine("ShieldSequence");
    StartRoutine("ShieldSequence", ShieldSequence());
}

qv::Routine BasePlayer::ShieldSequence() {
    if (qv::ParticleSystem* shield = parShield.Get()) {
        shield->emission.enabled = true;
        shield->sortingLayerName = "bullet";
        shield->sortingOrder = 1;
        if (!shield->IsPlaying()) shield->Play();
    }
    isActiveShield = true;
    co_await qv::WaitForSeconds(SHIELD_SECONDS);
    if (qv::ParticleSystem* shield = parShield.Get()) shield->emission.enabled = false;
    isActiveShield = false;
}

void BasePlayer::ActiveBombClear() {
    StopRoutine("ActiveBombClearItem");
    StartRoutine("ActiveBombClearItem", ActiveBombClearItem());
}

qv::Routine BasePlayer::ActiveBombClearItem() {
    if (qv::ParticleSystem* bomb = parBomb.Get()) bomb->gameObject().SetActive(true);
    isActiveBomb = true;
    disBomb = BattleHost::limitDamge;
    for (int i = 0; i < BOMB_STEPS; ++i) {
        disBomb += disBombStep;
        co_await qv::WaitForSeconds(BOMB_STEP_SECONDS);
    }
    isActiveBomb = false;
    if (qv::ParticleSystem* bomb = parBomb.Get()) bomb->gameObject().SetActive(false);
}

}  // namespace quelvar
