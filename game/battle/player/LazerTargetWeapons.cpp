/*
 * Equips weapons whose beams lock onto enemy guns. Each SetUp calls EnsureBeamPool first, because
 * TakeBeam draws from the pool remembered there, and each beam taken gets its damage and mount
 * through SetDisplay. The upgradable weapon adds beams one at a time, the two ship skills put out
 * their full number at set-up, and the storm holds back until there are guns to strike.
 */
#include "game/battle/player/LazerTargetWeapons.h"

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/LineControllers.h"

namespace quelvar {

qv::SpawnPool* LockLaserWeapon::EnsureBeamPool(int preload, int cap) {
    const PlayerBulletConfigRecord& r = playerBulletConfigRecord;
    qv::PoolManager& pools = qv::PoolManager::Of(world());
    qv::SpawnPool* pool = pools.Find(r.name);
    if (pool == nullptr) pool = pools.CreatePool(r.name);
    beamPool = pool;
    // The preload and cap count only when the template is first added; if the pool already has it,
    // the numbers passed here change nothing.
    if (pool != nullptr && !pool->HasTemplate(r.prefab)) {
        pool->AddTemplate(r.prefab, "Player/Bullet/" + r.prefab, {.preload = preload, .cap = cap});
    }
    return pool;
}

qv::Transform* LockLaserWeapon::MainMount() const { return lsGunPoint.empty() ? nullptr : lsGunPoint[0].Get(); }

qv::GameObject* LockLaserWeapon::TakeBeam() {
    qv::SpawnPool* pool = beamPool.Get();
    if (pool == nullptr) return nullptr;
    const qv::Transform* mount = MainMount();
    // Without a gun point the beam starts at the weapon itself. Either way it becomes the weapon's
    // child and moves with it.
    const qv::Vector3 at = mount != nullptr ? mount->Position() : transform().Position();
    return pool->Spawn(playerBulletConfigRecord.prefab, at, 0, &transform());
}

// Gathers the list anew from the pool on each call, so beams already returned are not in it.
// Weapons with the same record name and prefab share the pool, and their beams are listed too.
std::vector<LockLaserBeam*> LockLaserWeapon::BeamsOut() const {
    std::vector<LockLaserBeam*> out;
    if (const qv::SpawnPool* pool = beamPool.Get()) {
        for (qv::GameObject* object : pool->SpawnedInstances(playerBulletConfigRecord.prefab)) {
            if (auto* beam = object->GetComponent<LockLaserBeam>()) out.push_back(beam);
        }
    }
    return out;
}

// ------------------------------------------------------------ BulletLazerTarget

void BulletLazerTarget::SetUp() {
    const int top = playerBulletConfigRecord.linemax;
    EnsureBeamPool(top, top);
    AddBeam();
    numberCurrent = 1;
}

void BulletLazerTarget::InCreaseBullet() {
    const int top = playerBulletConfigRecord.linemax;
    if (numberCurrent <= top) {
        AddBeam();
        numberCurrent += 1;
    }
    if (numberCurrent >= top) MarkWeaponFull(*this);
}

void BulletLazerTarget::AddBeam() {
    qv::GameObject* object = TakeBeam();
    // An exhausted pool or a template without a LineTarget leaves this step without effect.
    if (auto* beam = object != nullptr ? object->GetComponent<LineTarget>() : nullptr) {
        beam->SetDisplay(playerBulletConfigRecord.damage, MainMount());
    }
}

// ------------------------------------------------------------ the storm

void BulletLazerTargetRandom_2::SetUp() {
    // Nothing is preloaded, as the number of beams depends on how many guns are out when the storm
    // strikes.
    EnsureBeamPool(0, STORM_CAP);
    waiting = true;
    MarkWeaponFull(*this);
}

// A flag and not a count: two calls before any gun appears still give one storm.
void BulletLazerTargetRandom_2::ReFire() { waiting = true; }

void BulletLazerTargetRandom_2::Update() {
    if (!waiting) return;
    EnemyRateController* director = EnemyRateController::FindInstance();
    // Returning before the flag is cleared keeps the storm waiting, frame after frame, until the
    // director lists a gun.
    if (director == nullptr || director->lsCurrentEnemyGun.empty()) return;
    waiting = false;
    for (const qv::Ref<EnemyGun>& ref : director->lsCurrentEnemyGun) {
        EnemyGun* gun = ref.Get();
        if (gun == nullptr) continue;
        qv::GameObject* object = TakeBeam();
        if (auto* beam = object != nullptr ? object->GetComponent<LineTagerWithTime>() : nullptr) {
            // The gun is handed over here, one beam to each, so guns that arrive after this frame
            // get none from this storm.
            beam->SetDisplay(playerBulletConfigRecord.damage, MainMount(), STORM_SECONDS, gun);
        }
    }
}

// ------------------------------------------------------------ the Mirage's skill

void BulletSkillMirage3::SetUp() {
    const int top = playerBulletConfigRecord.linemax;
    EnsureBeamPool(top, top);
    // The member itself is the loop counter and ends at linemax, even if a beam could not be
    // taken.
    for (numberCurrent = 0; numberCurrent < top; ++numberCurrent) {
        qv::GameObject* object = TakeBeam();
        if (auto* beam = object != nullptr ? object->GetComponent<LineTargetMirage3>() : nullptr) {
            beam->SetDisplay(playerBulletConfigRecord.damage, MainMount());
        }
    }
    MarkWeaponFull(*this);
}

// ------------------------------------------------------------ the Shogun's skill

void BulletSkillShogun4::SetUp() {
    qv::Ref<BulletSkillShogun4> self = this;
    // Subscribe lets go of any earlier subscription first, so a repeated SetUp does not leave two
    // handlers on the ship.
    idle.Subscribe(world(), [self](int indexMove) {
        if (BulletSkillShogun4* skill = self.Get()) skill->OnPlayerMove(indexMove);
    });
    const int top = playerBulletConfigRecord.linemax;
    EnsureBeamPool(top, top);
    lsbullet.clear();
    for (numberCurrent = 0; numberCurrent < top; ++numberCurrent) {
        qv::GameObject* object = TakeBeam();
        if (auto* beam = object != nullptr ? object->GetComponent<LineTargetShogun4>() : nullptr) {
            beam->SetDisplay(playerBulletConfigRecord.damage, MainMount());
            // The list holds the beams that OnPlayerMove switches; one without a LineTargetShogun4
            // stays out of it.
            lsbullet.push_back(beam);
        }
    }
    MarkWeaponFull(*this);
}

void BulletSkillShogun4::OnPlayerMove(int indexMove) {
    for (const qv::Ref<LineTargetShogun4>& ref : lsbullet) {
        // Any index other than 0, negative ones included, turns hitting on for all listed beams,
        // and 0 turns it off.
        if (LineTargetShogun4* beam = ref.Get()) beam->isHitTarget = indexMove != 0;
    }
}

// With no idle timer on the ship the held Ref is empty, and this does nothing.
void BulletSkillShogun4::OnDestroy() { idle.Unsubscribe(); }

}  // namespace quelvar
