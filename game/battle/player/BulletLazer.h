#pragma once
// Three of the beam lasers: continuous beams straight up from the main
// mount point that stop at the first enemy on the beam layer. Each fixed
// step the ray finds the beam's end; the touched gun or ship loses hit
// points each time more than 0.5 s of contact has built up.
//
//   BulletLazerLine    the charge beam: off while the ship moves; after one
//                      idle period still it shines at charge 1 and gains one
//                      step of width and damage per further period, up to
//                      linemax. Damage per tick charge x (d + medal bonus).
//                      Full at set-up (its level comes from standing still).
//   BulletLazerRandom4 the burst beam: shines limitTime (4 s) after set-up
//                      and after each ReFire, dark in between. d + bonus.
//   TrinityLazerLine   always on; each raise widens it: indexWidth runs
//                      1, 2, ..., linemax + 1 at most; full once it reaches
//                      linemax. Damage indexWidth x (d + bonus).
//
// Timeline of the charge beam on a Corsair (idle period 0.5 s; t = seconds
// since the ship stopped):
//   t = 0      the first still frame: OnPlayerMove(0), still dark.
//   t > 0.5    OnPlayerMove(1): charge 1, the glow on, the beam shines.
//   t > 1.0    charge 2, twice as wide; ... up to linemax.
//   the ship moves: OnPlayerMove(0), charge 0: dark at once.
//
// Timeline of the burst beam (t = seconds of fixed steps since set-up or ReFire):
//   t = 0      shining: the ray, the hit effect and the contact clock run.
//   t = 4      dark: beam collapsed onto the mount, glow and hit effect off.
//   ReFire     a fresh 4 s from that moment, also while it still shines.
#include <string>

#include "engine/core/Object.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/IdleSubscription.h"
#include "game/battle/player/LaserBeam.h"

namespace quelvar {

enum class BeamStepResult { Miss, Hit, Tick };

// The common beam step on a straight-up beam from `mount`: ray, end, hit
// effect, contact clock; on a tick, `damage` to what it touches.
BeamStepResult StepStraightBeam(LaserBeam& beam, qv::Vector3 mount, int damage);

class BulletLazerLine : public BaseBulletPlayer, public LaserBeam {
public:
    int indexWidth = 0;
    qv::Ref<qv::ParticleSystem> particalEffect_1, particalEffect_2;
    float posYogrin = 0;

    BulletLazerLine() { sizeEffect = 2; }

    void SetUp() override;
    void OnPlayerMove(int indexMove);
    int TickDamage() const;

    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SizeHitParticles();
    qv::Vector3 Mount() const;
    IdleSubscription idle;
};

class BulletLazerRandom4 : public BaseBulletPlayer, public LaserBeam {
public:
    float limitTime = 4;
    float timecount = 0;
    bool isStart = false;
    std::string nameEffect = "eff_lazer1";

    BulletLazerRandom4() { sizeEffect = 2; }

    void SetUp() override;
    void ReFire() override;
    int TickDamage() const;

    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    qv::Vector3 Mount() const;
};

class TrinityLazerLine : public BaseBulletPlayer, public LaserBeam {
public:
    int indexWidth = 1;
    std::string nameEffect = "eff_lazer2";
    std::vector<float> sizeEffects;
    qv::Vector3 pos;

    void SetUp() override;
    void InCreaseBullet() override;
    int TickDamage() const;

    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    qv::Vector3 Mount() const;
};

}  // namespace quelvar
