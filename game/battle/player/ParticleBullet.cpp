#include "game/battle/player/ParticleBullet.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/player/WeaponMetrics.h"

namespace quelvar {

int ApplyParticleStrikes(const qv::ParticleSystem& stream, qv::GameObject& other,
                         std::vector<qv::ParticleCollisionEvent>& buffer, int damage) {
    const int safe = stream.SafeCollisionEventSize();
    // Grows only past the most strikes seen so far, so a steady battle stops allocating here.
    if (static_cast<int>(buffer.size()) < safe) buffer.resize(static_cast<std::size_t>(safe));
    const int n = stream.GetCollisionEvents(other, buffer);
    if (n <= 0) return 0;
    if (EnemyGun* gun = other.GetComponent<EnemyGun>()) {
        for (int i = 0; i < n; ++i) gun->SetHP(gun->HP() - damage);
        return n;
    }
    if (EnemyController* ship = other.GetComponent<EnemyController>()) {
        for (int i = 0; i < n; ++i) ship->SetHP(ship->HP() - damage);
        return n;
    }
    return 0;
}

void ParticleBullet::Awake() {
    if (!particleSystem_) particleSystem_ = gameObject().GetComponent<qv::ParticleSystem>();
}

void ParticleBullet::Settup(int numberCountArray, int damge_) {
    damge = weapon_metrics::WithMedalAttack(damge_);
    if (qv::ParticleSystem* stream = particleSystem_.Get()) {
        stream->Clear();
        // Stopped first so that playing again starts the cycle afresh.
        stream->Stop(qv::ParticleStopBehavior::StopEmittingAndClear);
        stream->Play();
    }
    collisionEvents.resize(static_cast<std::size_t>(std::max(0, numberCountArray)));
    ReserveForCapacity();
}

void ParticleBullet::ReserveForCapacity() {
    // No step can report more strikes than the stream has particles: room
    // for that many means the buffer never grows in the middle of a battle.
    if (const qv::ParticleSystem* stream = particleSystem_.Get()) {
        collisionEvents.reserve(static_cast<std::size_t>(std::max(0, stream->maxParticles)));
    }
}

void ParticleBullet::Start() {
    const float sw = weapon_metrics::ScaleWidth(), sh = weapon_metrics::ScaleHeight();
    if (qv::ParticleSystem* stream = particleSystem_.Get()) {
        stream->sortingLayerName = "bullet";
        stream->startSize *= sw;
        stream->startSpeed *= sh;
    }
    for (const qv::Ref<qv::ParticleSystem>& ref : subPaticles) {
        if (qv::ParticleSystem* sub = ref.Get()) {
            sub->sortingLayerName = "bullet";
            sub->startSize *= sw;
        }
    }
}

void ParticleBullet::OnParticleCollision(qv::GameObject& other) {
    if (const qv::ParticleSystem* stream = particleSystem_.Get()) ApplyParticleStrikes(*stream, other, collisionEvents, damge);
}

void ParticleBulletController::Settup(bool /*isVisible*/, int numberCountBullet, int damge) {
    if (ParticleBullet* stream = particleBullet.Get()) stream->Settup(numberCountBullet, damge);
}

}  // namespace quelvar
