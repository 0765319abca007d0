/*
 * Arms the weapons that launch homing missiles and decides when each launch happens. SetUp picks a
 * template and has EnsureMissilePool find the pool that Launch draws from, so a launch before
 * SetUp finds no pool and returns null. The pair launcher counts its own time in fixed steps,
 * while the salvo launchers put due times in a SalvoQueue that Update empties against the game
 * clock. Speed, swerve time and damage reach the missile in a single SetStart call.
 */
#include "game/battle/player/HommingControllers.h"

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/player/HommingBullet.h"
#include "game/battle/player/LineControllers.h"
#include "game/battle/player/ShipTypes.h"

namespace quelvar {

// --- the shared launch ---

void HommingLauncher::EnsureMissilePool(const std::string& templateName) {
    const std::string& name = playerBulletConfigRecord.name;
    qv::PoolManager& pools = qv::PoolManager::Of(world());
    qv::SpawnPool* found = pools.Find(name);
    // The battle scene brings one pool per weapon; one made here serves as well.
    if (found == nullptr) found = pools.CreatePool(name);
    pool = found;
    // The pool is remembered before this test, so Launch works even when the template was already
    // there. When both sides of a pair use one prefab, the second call stops here and the template
    // is added once.
    if (found == nullptr || templateName.empty() || found->HasTemplate(templateName)) return;
    found->AddTemplate(templateName, "Player/Bullet/" + templateName, {.preload = POOL_ROOM, .cap = POOL_ROOM});
}

HommingBullet* HommingLauncher::Launch(const std::string& templateName, float unProportionalConst) {
    qv::SpawnPool* home = pool.Get();
    if (home == nullptr) return nullptr;
    qv::GameObject* missile = home->Spawn(templateName, transform().Position(), 0);
    if (missile == nullptr) return nullptr;  // logged by the pool
    HommingBullet* bullet = missile->GetComponent<HommingBullet>();
    if (bullet == nullptr) {
        qv::Log::Error("[HommingLauncher] Missile template " + templateName + " has no HommingBullet");
        // Without a HommingBullet nothing would steer the object or end its flight, so it goes
        // straight back instead of holding one of the POOL_ROOM places.
        home->Despawn(missile);
        return nullptr;
    }
    bullet->SetStart(HommingLaunch::K_PROPORTIONAL, HommingLaunch::MAX_SPEED, unProportionalConst,
                     HommingLaunch::TIME_UNDEFIND, HommingLaunch::VELOCITY_FOR_Y, playerBulletConfigRecord.name,
                     playerBulletConfigRecord.damage);
    return bullet;
}

// --- the salvo queue ---

void SalvoQueue::Schedule(float dueTime) {
    if (count == CAPACITY) {
        qv::Log::Error("[HommingOneShot] Too many salvos waiting; one dropped");
        return;
    }
    // The array is a ring: with first = 14 and count = 3 the new time lands in slot 17 % 16 = 1.
    // TakeDue looks at the oldest entry alone, so times must be scheduled in rising order, which a
    // fixed timeDelay on a forward clock gives.
    due[(first + count) % CAPACITY] = dueTime;
    ++count;
}

bool SalvoQueue::TakeDue(float now) {
    // Within 10 microseconds, as a routine's seconds wait absorbs rounding.
    if (count == 0 || due[first] > now + 1e-5f) return false;
    // Slots are counted from first, so Clear can zero count and leave first where it stands.
    first = (first + 1) % CAPACITY;
    --count;
    return true;
}

// --- pairs in groups ---

void HommingController::SetUp() {
    // A template name set beforehand wins; the record's prefab fills in for an empty one.
    if (hoomingBullet_left.empty()) hoomingBullet_left = playerBulletConfigRecord.prefab;
    if (hoomingBullet_Right.empty()) hoomingBullet_Right = playerBulletConfigRecord.prefab;
    EnsureMissilePool(hoomingBullet_left);
    EnsureMissilePool(hoomingBullet_Right);
}

void HommingController::InCreaseBullet() {
    const int top = playerBulletConfigRecord.linemax;
    if (numberFireInGroup < top) numberFireInGroup += 1;
    // With linemax 3 the group goes 1, 2, 3 and the second upgrade marks the weapon full; a later
    // call marks it again without growing the group.
    if (numberFireInGroup >= top) MarkWeaponFull(*this);
}

void HommingController::FixedUpdate() {
    time += qv::Time::DeltaTime();
    // One clock serves both the gaps and the rest. An upgrade during the rest reopens the group:
    // with countFire 1 and the size raised from 1 to 2, the next pair waits for timeRate and the
    // time already rested counts toward it.
    if (countFire < numberFireInGroup) {
        if (time >= timeRate) {
            FireHomming();
            countFire += 1;
            time = 0;
        }
    } else if (time >= timeDelay) {
        countFire = 0;
        time = 0;
    }
}

void HommingController::FireHomming() {
    Launch(hoomingBullet_left, HommingLaunch::SWERVE);
    Launch(hoomingBullet_Right, -HommingLaunch::SWERVE);
}

// --- salvos ---

void HommingOneShot::SetUp() {
    if (homming.empty()) homming = playerBulletConfigRecord.prefab;
    EnsureMissilePool(homming);
    Schedule();
    MarkWeaponFull(*this);
}

void HommingOneShot::ReFire() { Schedule(); }

// The due time is fixed here, so a later change of timeDelay leaves waiting salvos as they are.
void HommingOneShot::Schedule() { salvos.Schedule(qv::Time::TimeSinceStart() + timeDelay); }

void HommingOneShot::Update() {
    while (salvos.TakeDue(qv::Time::TimeSinceStart())) FireHomming();
}

void HommingOneShot::FireHomming() {
    for (int i = 0; i < numberHomming; ++i) {
        Launch(homming, qv::Random::Range(-HommingLaunch::SWERVE, HommingLaunch::SWERVE));
    }
}

// --- the Striker's skill ---

void BulletSkillStriker5::SetUp() {
    if (homming.empty()) homming = playerBulletConfigRecord.prefab;
    EnsureMissilePool(homming);
    // The Striker's idle timer; on any other ship the skill has nothing to follow.
    qv::GameObject* player = world().FindWithTag("Player");
    if (Striker* ship = player != nullptr ? player->GetComponent<Striker>() : nullptr) {
        // The handler captures a Ref and tests it on each call, so an event raised after the skill
        // is gone does nothing.
        qv::Ref<BulletSkillStriker5> self = this;
        subscription = ship->OnMovePlayer.Subscribe([self](int indexMove) {
            if (BulletSkillStriker5* skill = self.Get()) skill->OnPlayerMove(indexMove);
        });
        subscribedShip = ship;
    }
}

void BulletSkillStriker5::OnPlayerMove(int indexMove) {
    // An index of 0 or below schedules nothing, and salvos already queued stay queued.
    if (indexMove > 0) Schedule();
}

void BulletSkillStriker5::OnDestroy() {
    // The ship is held as a plain Component and cast back here; an empty Ref gives a null cast, so
    // a skill that never subscribed passes through.
    if (auto* ship = dynamic_cast<Striker*>(subscribedShip.Get())) ship->OnMovePlayer.Unsubscribe(subscription);
}

}  // namespace quelvar
