#pragma once
// A homing missile: taken from its weapon's pool, it picks an enemy gun from
// the wave director, swerves out sideways, curves onto the gun with a
// proportional steering law and explodes on contact. Usage (a launcher):
//
//   GameObject* m = pool->Spawn(templateName, weapon.Position(), 0);   // unparented
//   m->GetComponent<HommingBullet>()->SetStart(0.9f, 2, 8, 0.1f, 0.8f, poolName, damage);
//
// Frame by frame, with dt the frame time (the velocity is a displacement per
// frame, as the game runs at a target of 60 frames per second):
//   launch     target = GetTargetForPlayer() (none when no gun is left);
//              the four steering vectors zero; isStart.
//   swerve     while timeUndefind >= 0 (0.1 s x scaleRatioHeight): the aim
//              point is pushed unProportionalConst to the side, so a pair
//              with +8 and -8 opens like a pair of wings.
//   steer      desired = normalised(aim - position) x maxSpeed;
//              currentVelocity += (desired - currentVelocity) x k x dt, its y
//              then damped by currentVelocityForY; moved by currentVelocity.
//   strike     closer than HIT_DISTANCE to the gun: HP -= damge, the gun's
//              CountTarget -= 1, the explosion, back to the pool.
//   lost       target none or destroyed: the same steering toward a point
//              above the top of the screen, where it explodes harmlessly. A
//              missile never picks a new target.
//   fuel       with usesFuel, fuelAmount counts down and the missile explodes
//              at 0 (the step it runs out in still completes, strike and all).
// The target is held for one life of the gun (a PooledRef), so a gun taken
// back by its pool and reused elsewhere is never chased.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/PooledRef.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class EnemyGun;

class HommingBullet : public qv::Behaviour {
public:
    static constexpr float HIT_DISTANCE = 0.3f;
    static constexpr const char* EFFECT_POOL = "Effects";
    // "collision_rocket" and the digit 1 or 2.
    static constexpr const char* EFFECT_1 = "collision_rocket1";
    static constexpr const char* EFFECT_2 = "collision_rocket2";

    // --- fields ---
    qv::PooledRef<EnemyGun> target;
    float maxSpeed = 0;
    float kProportionalConst = 0.45f;
    float unProportionalConst = 1;
    float timeUndefind = 1;
    float currentVelocityForY = 0.8f;
    qv::Vector2 desiredVelocity, error, sForce, subValue, currentVelocity;
    float fuelAmount = 4;
    bool usesFuel = false;
    float timeEffect = 1;
    qv::Ref<qv::Transform> xform, missileSpriteTransform;
    bool isStart = false;
    std::string poolName;
    int damge = 0;
    qv::Ref<qv::TrailRenderer> trail;
    qv::Ref<qv::ParticleSystem> particles;

    // --- interface ---
    void SetStart(float kProportionalConst_, float maxspeed_, float unProportionalConst_, float timeUndefind_,
                  float currentVelocityForY_, const std::string& poolName_, int damge_);

    void Awake() override;
    void OnSpawned() override;
    void OnDespawned() override { isStart = false; }
    void Update() override;

    // Fuel as the template set it: each life starts with a full tank.
    float fuelAtLaunch = 4;

private:
    // One flight step toward `aim`; true when the missile is within HIT_DISTANCE of it.
    bool Steer(qv::Vector2 aim, float dt);
    void AutoDestruct(float dt);
    void EffectImpact();
    void ShowSprite(bool shown);

    qv::Ref<qv::SpawnPool> pool;
    std::string poolFound;
    qv::Ref<qv::Renderer> sprite;  // the first child's renderer, found once
    // The impact of this life has been shown: a second start in the same
    // step (fuel out and strike together) replaces it, so it shows once.
    bool impactShown = false;
};

}  // namespace quelvar
