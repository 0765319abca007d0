#pragma once
// The weapons of the target-locking beams. Beams live in the weapon's pool
// (named by the record's name) with the template "Player/Bullet/" + prefab,
// each started at the main mount point as a child of the weapon.
//
//   BulletLazerTarget          one beam per level (pool cap linemax: a raise
//                              past the top recycles the oldest beam).
//   BulletLazerTargetRandom_2  the storm: on set-up and on each ReFire, from
//                              the first frame the field has an enemy gun,
//                              one 3 s beam to every enemy gun (cap 15).
//   BulletSkillMirage3         linemax short-reach beams, full at set-up.
//   BulletSkillShogun4         linemax beams that work only while the Shogun
//                              has stood still for an idle period; they keep
//                              their guns while it moves.
//
// Timeline of a storm (frame 0 = set-up or ReFire):
//   frame 0..k  waiting: every frame looks at the director's gun list.
//   frame k     the first frame with a gun: one beam per listed gun, in list
//               order, each holding its gun (no claim); the wait ends.
//   +0.5 s ...  each beam ticks its gun every 0.5 s of contact.
//   +3 s        every beam goes dark; it stays out of the pool, parked,
//               until the pool's cap reuses it for a later storm.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/IdleSubscription.h"
#include "game/battle/player/LineTarget.h"

namespace quelvar {

// Shared by the four: the pool, and taking one beam from it.
class LockLaserWeapon : public BaseBulletPlayer {
public:
    // The beams this weapon has out of its pool, oldest first.
    std::vector<LockLaserBeam*> BeamsOut() const;

protected:
    qv::SpawnPool* EnsureBeamPool(int preload, int cap);
    // Takes a beam, makes it a child of the weapon at the main mount.
    qv::GameObject* TakeBeam();
    qv::Transform* MainMount() const;
    qv::Ref<qv::SpawnPool> beamPool;
};

class BulletLazerTarget : public LockLaserWeapon {
public:
    int numberCurrent = 1;
    void SetUp() override;
    void InCreaseBullet() override;

private:
    void AddBeam();
};

class BulletLazerTargetRandom_2 : public LockLaserWeapon {
public:
    static constexpr int STORM_CAP = 15;
    static constexpr float STORM_SECONDS = 3;
    float time = 3;  // not read: every storm lasts STORM_SECONDS

    void SetUp() override;
    void ReFire() override;
    void Update() override;
    // A storm waits for the field's first enemy gun.
    bool IsWaiting() const { return waiting; }

private:
    bool waiting = false;
};

class BulletSkillMirage3 : public LockLaserWeapon {
public:
    int numberCurrent = 0;
    void SetUp() override;
};

class BulletSkillShogun4 : public LockLaserWeapon {
public:
    int numberCurrent = 0;
    std::vector<qv::Ref<LineTargetShogun4>> lsbullet;
    void SetUp() override;
    void OnPlayerMove(int indexMove);
    void OnDestroy() override;

private:
    IdleSubscription idle;
};

}  // namespace quelvar
