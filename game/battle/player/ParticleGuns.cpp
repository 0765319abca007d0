/*
 * Arms and strengthens the weapons that fire particle streams. Their SetUp passes the record's
 * damage down to ParticleBullet, which restarts the stream and later charges for its strikes.
 * Items then either arm more left and right pairs or raise the particle count of a single stream,
 * until the weapon is marked full.
 */
#include "game/battle/player/ParticleGuns.h"

#include <algorithm>

#include "game/base/SoundManager.h"
#include "game/battle/player/LineControllers.h"
#include "game/battle/player/WeaponMetrics.h"

namespace quelvar {
namespace {
// Starting length of a stream's strike buffer, not a cap: ApplyParticleStrikes grows it when a
// step needs more.
constexpr int PAIR_EVENT_ROOM = 10;

void PlayCanon(int index) {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayerCanon(index);
}

// A missing link anywhere between the gun and its particle system counts as not playing.
bool Plays(const qv::Ref<ParticleBulletController>& gun) {
    const ParticleBulletController* controller = gun.Get();
    const ParticleBullet* stream = controller != nullptr ? controller->particleBullet.Get() : nullptr;
    const qv::ParticleSystem* system = stream != nullptr ? stream->particleSystem_.Get() : nullptr;
    return system != nullptr && system->IsPlaying();
}
}  // namespace

void BulletLineParticle::SetUp() {
    PlayCanon(0);
    const float sw = weapon_metrics::ScaleWidth();
    for (const qv::Ref<qv::ParticleSystem>& ref : particlestart) {
        if (qv::ParticleSystem* glow = ref.Get()) {
            glow->startSize *= sw;
            glow->sortingLayerName = "bullet";
            glow->sortingOrder = 2;
        }
    }
    maxNumberGun = static_cast<int>(left_guns.size());
    // Holds the number of pairs the next item will arm, one more than are firing. With 1 visible
    // pair of 4 it starts at 2; three items arm 2, 3 and 4 pairs, and the third leaves it at 5,
    // past the maximum, so the weapon is full.
    currentNumberGun = numberBulletVisible + 1;
    ArmPairs(numberBulletVisible);
}

void BulletLineParticle::InCreaseBullet() {
    if (currentNumberGun > 0 && currentNumberGun <= maxNumberGun) ArmPairs(currentNumberGun);
    currentNumberGun += 1;
    if (currentNumberGun > maxNumberGun) MarkWeaponFull(*this);
}

// Starts from pair 0 each time, so pairs already firing are cleared and restart together with the
// new one. The shorter list sets the limit: a count of 4 with 3 left and 2 right guns arms 2
// pairs.
void BulletLineParticle::ArmPairs(int count) {
    const int damage = playerBulletConfigRecord.damage;
    const int pairs = std::min({count, static_cast<int>(left_guns.size()), static_cast<int>(right_guns.size())});
    for (int i = 0; i < pairs; ++i) {
        if (ParticleBulletController* left = left_guns[i].Get()) left->Settup(true, PAIR_EVENT_ROOM, damage);
        if (ParticleBulletController* right = right_guns[i].Get()) right->Settup(true, PAIR_EVENT_ROOM, damage);
    }
}

int BulletLineParticle::FiringPairs() const {
    int n = 0;
    for (std::size_t i = 0; i < left_guns.size() && i < right_guns.size(); ++i) {
        n += Plays(left_guns[i]) && Plays(right_guns[i]) ? 1 : 0;
    }
    return n;
}

void BulletLineParticleOne::SetUp() {
    PlayCanon(1);
    qv::ParticleSystem* stream = particleSystem.Get();
    // The template's particle count is the amount for one level, so it must be read before an item
    // raises it.
    defaultMaxparticle = stream != nullptr ? stream->maxParticles : 0;
    maxNumberGun = playerBulletConfigRecord.linemax;
    currentNumberGun = 1;
    if (ParticleBullet* bullet = particleBullet.Get()) bullet->Settup(defaultMaxparticle, playerBulletConfigRecord.damage);
    if (stream != nullptr) {
        stream->maxParticles = defaultMaxparticle;
        stream->emission.rateOverTime = static_cast<float>(defaultMaxparticle);
        stream->sortingLayerName = "Player";
        stream->sortingOrder = 18;
    }
}

// Scales from the level-one amount: 20 particles become 60 at level 3, emitted at 60 a second. The
// stream is not armed again, so particles in flight carry on.
void BulletLineParticleOne::InCreaseBullet() {
    if (currentNumberGun < maxNumberGun) {
        currentNumberGun += 1;
        if (qv::ParticleSystem* stream = particleSystem.Get()) {
            stream->maxParticles = currentNumberGun * defaultMaxparticle;
            stream->emission.rateOverTime = static_cast<float>(currentNumberGun * defaultMaxparticle);
        }
        if (ParticleBullet* bullet = particleBullet.Get()) bullet->ReserveForCapacity();
    }
    if (currentNumberGun >= maxNumberGun) MarkWeaponFull(*this);
}

void Phoenix_1::SetUp() {
    const int damage = playerBulletConfigRecord.damage;
    if (ParticleBulletController* left = left_gun.Get()) left->Settup(true, PAIR_EVENT_ROOM, damage);
    if (ParticleBulletController* right = right_gun.Get()) right->Settup(true, PAIR_EVENT_ROOM, damage);
    MarkWeaponFull(*this);
}

}  // namespace quelvar
