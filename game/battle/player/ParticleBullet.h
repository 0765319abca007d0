#pragma once
// Guns that fire streams of particles instead of pooled bullets. Each
// particle is a projectile of the stream's particle system; the particle
// world reports, once per fixed step and struck object, how many particles
// struck it, and each strike costs that enemy gun (or, failing a gun, that
// enemy ship) the stream's damage. No bullet objects, no per-particle logic:
// the damage is worked out from the system's strike buffer.
//
//   stream->Settup(10, record.damage);   // armed: cleared, playing, damage with the medal bonus
//   ... every fixed step the particles fly, strike, and OnParticleCollision pays for them.
//
// A stream is silent until it is armed (its template does not play it);
// arming it again restarts it.
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

// Applies the strikes `stream` made on `other` in its last step: n strikes
// lower the struck gun's HP by `damage` n times (an object that is both gun
// and ship takes them on its gun), else the struck ship's. `buffer` is the
// caller's collision buffer, grown to the system's safe size when short.
// Returns n (0 when `other` is neither).
int ApplyParticleStrikes(const qv::ParticleSystem& stream, qv::GameObject& other,
                         std::vector<qv::ParticleCollisionEvent>& buffer, int damage);

class ParticleBullet : public qv::Behaviour {
public:
    qv::Ref<qv::ParticleSystem> particleSystem_;
    std::vector<qv::Ref<qv::ParticleSystem>> subPaticles;
    std::vector<qv::ParticleCollisionEvent> collisionEvents;
    int damge = 1;

    // Arms the stream: damage d + ceil(d x d x medalATK / 200), the
    // collision buffer `numberCountArray` long, the system cleared and playing.
    void Settup(int numberCountArray, int damge_);
    // Room in the collision buffer for as many strikes as the stream has particles.
    void ReserveForCapacity();

    void Awake() override;
    void Start() override;
    void OnParticleCollision(qv::GameObject& other) override;
};

// One gun of a particle weapon: hands the weapon's numbers to its stream.
class ParticleBulletController : public qv::Behaviour {
public:
    qv::Ref<ParticleBullet> particleBullet;
    // `isVisible` is not used: a pair that should not fire is simply not armed.
    void Settup(bool isVisible, int numberCountBullet, int damge);
};

}  // namespace quelvar
