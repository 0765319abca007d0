#pragma once
// The target-locking beams: electric beams drawn straight from the ship's
// main mount to one enemy gun, wherever it is; no ray, nothing blocks them.
// A beam holds one gun and damages it each time more than 0.5 s of contact
// has built up. The wave director's claim counter (CountTarget) keeps two
// beams off one gun: a beam asks GetOneTargetForPlayer() for the first gun
// nobody holds, and lets its claim go when it finishes the gun at its last
// hit point (or when its pool takes it back).
//
//   LineTarget         BulletLazerTarget's beams; unlimited reach.
//   LineTagerWithTime  the storm's beams: a gun given by the weapon, a life of
//                      limitTimeDamge seconds, never a second gun.
//   LineTargetMirage3  reach 0.003 x screen height.
//   LineTargetShogun4  reach 4, working only while isHitTarget (the Shogun
//                      has stood still for an idle period).
//
// Frame by frame (a running beam): each fixed step, with no gun it asks for
// one (not the storm); with none it collapses; out of reach it keeps the gun
// and waits; in reach the beam ends on the gun, the hit effect shows there,
// and the contact clock ticks. Each frame a beam whose gun has gone (died,
// or back in its pool) collapses and lets it go; otherwise it starts at the
// mount and its texture scrolls.
//
// The last-hit-point rule of a tick (OnHit): a gun at exactly 1 HP loses its
// claim and that 1 point and is let go; above 1 it loses damge and stays
// held (its own HP setter destroys it at 0); at 0 or below it is let go.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/pool/PooledRef.h"
#include "engine/routine/Behaviour.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/player/LaserBeam.h"

namespace quelvar {

class LockLaserBeam : public qv::Behaviour, public LaserBeam {
public:
    qv::PooledRef<EnemyGun> target;
    int damge = 0;
    bool isStart = false;
    qv::Ref<qv::Transform> orgin;
    std::string nameEffect = "eff_lazerTarget";

    void OnHit(EnemyGun& gun);
    EnemyGun* Target() const { return target.Get(); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDespawned() override;
    void OnDestroy() override;

protected:
    // The common part of SetDisplay.
    void StartBeam(int damge_, qv::Transform* orgin_, bool scaleEffect);
    qv::Vector3 Origin() const;
    // `claim`: the gun came from GetOneTargetForPlayer, which counted this beam's hold on it.
    void Hold(EnemyGun* gun, bool claim) {
        target = gun;
        holding = gun != nullptr;
        claimed = holding && claim;
    }
    void Release() {
        target.Reset();
        holding = false;
        claimed = false;
    }
    bool claimed = false;
    // A gun was held and not let go: if target reads null now, that gun has gone.
    bool holding = false;
    // Kinds differ in these few points.
    virtual bool AsksForTargets() const { return true; }
    virtual bool Works() const { return true; }  // the Shogun's gate
    virtual float ReachLimit() const { return 0; }  // 0: unlimited
    virtual bool CollapsesOutOfReach() const { return true; }
    virtual bool HasGlow() const { return false; }
    virtual void PlayTickSound() const;
    virtual void PlayLockSound() const;
    virtual void DropWithGun();  // OnHit's "0 or below": collapse and hide

    float templateSizeEffect = 1;
    qv::FloatRange templateGlowSize, templateGlowSpeed;
};

class LineTarget : public LockLaserBeam {
public:
    void SetDisplay(int damge_, qv::Transform* orgin_);

protected:
    bool HasGlow() const override { return true; }
};

class LineTagerWithTime : public LockLaserBeam {
public:
    float timeDamge = 0;
    float limitTimeDamge = 0;

    LineTagerWithTime() { nameEffect = "eff_lazer1"; }
    void SetDisplay(int damge_, qv::Transform* orgin_, float time_, EnemyGun* target_);

    void Update() override;
    void FixedUpdate() override;

protected:
    bool AsksForTargets() const override { return false; }
    void PlayTickSound() const override;
    void DropWithGun() override;
    void ShowLine(bool on);
};

class LineTargetMirage3 : public LockLaserBeam {
public:
    float disLimit = 0;
    void SetDisplay(int damge_, qv::Transform* orgin_);

protected:
    float ReachLimit() const override { return disLimit; }
    void PlayTickSound() const override;
};

class LineTargetShogun4 : public LockLaserBeam {
public:
    float disLimit = 4;
    bool isHitTarget = false;
    void SetDisplay(int damge_, qv::Transform* orgin_);

protected:
    bool Works() const override { return isHitTarget; }
    float ReachLimit() const override { return disLimit; }
    bool CollapsesOutOfReach() const override { return false; }
};

}  // namespace quelvar
