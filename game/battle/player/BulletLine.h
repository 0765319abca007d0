#pragma once
// A player bullet of the line and spread guns: pooled, flies straight and
// speeds up (15 units/s every second), and damages the first enemy gun or
// ship it touches; anything else it passes through. It goes back to its
// weapon's pool when it hits or flies past twice the height of the field.
// In flight it is one of the battle's LineBulletField, which moves, tests
// and draws all of them over dense arrays and keeps speed, position and
// transform here up to date.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/pool/PoolInstance.h"
#include "engine/pool/SpawnPool.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class LineBulletField;

class BulletLine : public qv::Behaviour {
public:
    static constexpr float ACCELERATION = 15;
    static constexpr const char* HIT_EFFECT = "collision_rocket1";

    float speed = 1;
    float sizeEffect = 1;
    qv::Ref<qv::SpriteRenderer> bulletSpriteRenderer;
    float directionAngle = 0;  // radians
    float bulletXPosition = 0, bulletYPosition = 0;
    qv::Ref<qv::TrailRenderer> trail;
    qv::Ref<qv::ParticleSystem> particleEff;
    int damge = 0;
    std::string namePrefab;  // its weapon's pool, given by SetDisplay
    float cosparam = 0, sinParam = 1;
    bool isShoot = false;
    float X = 0, Y = 0;

    void SetDisplay(int damge_, const std::string& name);

    void Awake() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnDestroy() override;
    // Touching another collider while in flight (the field finds the touch).
    void OnTriggerEnter2D(qv::Collider2D& other) override;
    // Past its top bound (Y): home to its pool.
    void FlewPastTheTop() { ReturnToPool(); }

private:
    friend class LineBulletField;
    void ReturnToPool();
    void Land();
    // Its place in the field while it flies there, else -1.
    std::int32_t flightSlot = -1;
    qv::Ref<LineBulletField> field;
    // The pool named namePrefab, found once per name (SetDisplay forgets it
    // when the name changes): bullets return by the hundred a second.
    qv::Ref<qv::SpawnPool> pool;
    // This object's pool mark, found once: asking the pool whether the bullet
    // is out looks the mark up among the object's components every time.
    qv::Ref<qv::PoolInstance> poolMark;
    // Its collider, found at its first flight (the field reads its shape at each).
    qv::Ref<qv::Collider2D> ownCollider;
};

}  // namespace quelvar
