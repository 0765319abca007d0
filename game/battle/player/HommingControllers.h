#pragma once
// The three launchers of homing missiles (HommingBullet). Each keeps its
// missiles in the pool named by its weapon record, with the missile
// templates from "Player/Bullet/" added there when it is armed.
//
//   HommingController    pairs (one missile swerving each way) in groups:
//                        numberFireInGroup pairs timeRate (0.5 s) apart, a
//                        rest of timeDelay (0.5 s), again; the group grows by
//                        one pair per level up to linemax. Counted in fixed
//                        steps: with 3 pairs a group, t = 0.5, 1.0, 1.5 fire,
//                        t = 2.0 ends the rest, 2.5 fires the next group's first.
//   HommingOneShot       a salvo of numberHomming missiles timeDelay (2 s)
//                        after it is mounted and 2 s after each ReFire.
//   BulletSkillStriker5  the Striker's skill: a salvo 2 s after each idle
//                        period the ship stands still (raised at 2, 4, 6 s of
//                        standing still, launched at 4, 6, 8 s). A salvo once
//                        scheduled is launched even if the ship moves meanwhile.
// Scheduled salvos wait in a small fixed queue read every frame (no routine
// per salvo: a still ship schedules one every 2 s, and battle frames make no
// allocation). Like a routine, the queue empties when the weapon is switched
// off (the ship awaiting the revive decision).
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/player/BaseBulletPlayer.h"

namespace quelvar {

class HommingBullet;

// The launch values every launcher passes to HommingBullet::SetStart.
struct HommingLaunch {
    static constexpr float K_PROPORTIONAL = 0.9f;
    static constexpr float MAX_SPEED = 2;
    static constexpr float SWERVE = 8;
    static constexpr float TIME_UNDEFIND = 0.1f;
    static constexpr float VELOCITY_FOR_Y = 0.8f;
};

// What the launchers share: the weapon's pool and the launch of one missile.
class HommingLauncher : public BaseBulletPlayer {
public:
    static constexpr int POOL_ROOM = 24;  // missiles of one template out at once

protected:
    // Adds the template to the weapon's pool (made when the battle has none).
    void EnsureMissilePool(const std::string& templateName);
    // Takes one missile from the weapon's pool at the weapon's position and launches it.
    HommingBullet* Launch(const std::string& templateName, float unProportionalConst);

private:
    qv::Ref<qv::SpawnPool> pool;
};

// Salvos due at given game times, oldest first; full, a new one is dropped and logged.
class SalvoQueue {
public:
    static constexpr int CAPACITY = 16;
    void Schedule(float dueTime);
    // Takes the oldest salvo that is due at `now`; false when none is.
    bool TakeDue(float now);
    void Clear() { count = 0; }
    int Pending() const { return count; }

private:
    std::array<float, CAPACITY> due{};
    int first = 0, count = 0;
};

class HommingController : public HommingLauncher {
public:
    std::string hoomingBullet_left, hoomingBullet_Right;  // missile templates
    float timeRate = 0.5f;
    float timeDelay = 0.5f;
    int numberFireInGroup = 1;
    float time = 0;
    int countFire = 0;

    void SetUp() override;
    void InCreaseBullet() override;
    void FixedUpdate() override;
    void FireHomming();
};

class HommingOneShot : public HommingLauncher {
public:
    std::string homming;  // missile template
    int numberHomming = 6;
    float timeDelay = 2;

    void SetUp() override;
    void ReFire() override;
    void Update() override;
    void OnDisable() override { salvos.Clear(); }
    void FireHomming();
    int PendingSalvos() const { return salvos.Pending(); }

protected:
    void Schedule();
    SalvoQueue salvos;
};

class BulletSkillStriker5 : public HommingOneShot {
public:
    void SetUp() override;
    void ReFire() override { Schedule(); }
    void OnDestroy() override;
    void OnPlayerMove(int indexMove);

private:
    qv::Ref<qv::Component> subscribedShip;
    unsigned subscription = 0;
};

}  // namespace quelvar
