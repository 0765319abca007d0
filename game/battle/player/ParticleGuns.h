#pragma once
// The particle-stream weapons. Their level:
//   BulletLineParticle     pairs of side streams that fire: L pairs at level L
//                          (numberBulletVisible at level 1), full once every
//                          pair fires and one more raise has come;
//   BulletLineParticleOne  one stream whose emission rate and capacity are
//                          L x defaultMaxparticle at level L, up to linemax;
//   Phoenix_1              the Phoenix's two streams, full at set-up.
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/ParticleBullet.h"

namespace quelvar {

class BulletLineParticle : public BaseBulletPlayer {
public:
    std::vector<qv::Ref<ParticleBulletController>> left_guns, right_guns;
    int numberBulletVisible = 1;
    int maxNumberGun = 0;
    int currentNumberGun = 0;
    std::vector<qv::Ref<qv::ParticleSystem>> particlestart;

    void SetUp() override;
    void InCreaseBullet() override;

    // Pairs whose streams play (tests and the state dump).
    int FiringPairs() const;

private:
    void ArmPairs(int count);
};

class BulletLineParticleOne : public BaseBulletPlayer {
public:
    qv::Ref<ParticleBullet> particleBullet;
    qv::Ref<qv::ParticleSystem> particleSystem;
    int maxNumberGun = 0;
    int currentNumberGun = 0;
    int defaultMaxparticle = 0;

    void SetUp() override;
    void InCreaseBullet() override;
};

class Phoenix_1 : public BaseBulletPlayer {
public:
    qv::Ref<ParticleBulletController> left_gun, right_gun;
    void SetUp() override;
};

}  // namespace quelvar
