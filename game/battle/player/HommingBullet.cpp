/*
 * Steers a pooled missile to an enemy gun and blows it up there. OnSpawned restores what the last
 * flight used up, SetStart takes the flight values and picks a target, and Update then steers step
 * by step. When the target is missing or destroyed, AutoDestruct flies the missile to a fixed
 * point above the centre instead. Contact and empty fuel both lead to EffectImpact, which shows
 * the explosion and returns the missile to its pool.
 */
#include "game/battle/player/HommingBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Renderer.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"

namespace quelvar {
namespace {
constexpr float RAD2DEG = 180.0f / 3.14159265f;

// Falls back to 1 when there is no battle host or its ratio is not positive, so speeds never
// become zero or negative through it.
float ScaleHeight() {
    const BattleHost* host = BattleHost::Current();
    return host != nullptr && host->scaleRatioHeight > 0 ? host->scaleRatioHeight : 1;
}
qv::Vector2 Flat(qv::Vector3 v) { return {v.x, v.y}; }

// The shortest turn from `from` to `to` degrees, a share t of it (t clamped to [0, 1]).
float TurnToward(float from, float to, float t) {
    // fmod leaves a difference under a whole turn as it is: only wider ones need it.
    float delta = to - from;
    if (!(delta > -360.0f && delta < 360.0f)) delta = std::fmod(delta, 360.0f);
    // From 170 to -170 degrees the difference is -340, which becomes +20: the turn goes through
    // 180 and not all the way back.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void HommingBullet::Awake() {
    xform = &transform();
    if (transform().ChildCount() > 0) sprite = transform().GetChild(0)->gameObject().GetComponent<qv::Renderer>();
    // Flight uses up fuelAmount itself, so the starting amount is kept here for OnSpawned to
    // restore at each reuse.
    fuelAtLaunch = fuelAmount;
    const float scale = BattleHost::WidthScale();
    if (qv::TrailRenderer* t = trail.Get()) {
        t->SetSortingLayerName("bullet");
        t->SetStartWidth(t->StartWidth() * scale);
        t->SetEndWidth(t->EndWidth() * scale);
    }
    for (qv::ParticleSystem* exhaust : gameObject().GetComponentsInChildren<qv::ParticleSystem>(true)) {
        exhaust->sortingLayerName = "bullet";
        exhaust->startSize *= scale;
        exhaust->startSpeed *= scale;
    }
}

void HommingBullet::OnSpawned() {
    impactShown = false;
    fuelAmount = fuelAtLaunch;
    // A fresh trail: the last life's ribbon must not stretch to the new launch point.
    if (qv::TrailRenderer* t = trail.Get()) t->Clear();
}

void HommingBullet::SetStart(float kProportionalConst_, float maxspeed_, float unProportionalConst_,
                             float timeUndefind_, float currentVelocityForY_, const std::string& poolName_,
                             int damge_) {
    unProportionalConst = unProportionalConst_;
    kProportionalConst = kProportionalConst_;
    currentVelocityForY = currentVelocityForY_;
    poolName = poolName_;
    damge = damge_;
    maxSpeed = maxspeed_ * ScaleHeight();
    timeUndefind = timeUndefind_ * ScaleHeight();
    EnemyRateController* waves = EnemyRateController::FindInstance();
    target = waves != nullptr ? waves->GetTargetForPlayer() : nullptr;
    ShowSprite(true);
    qv::Transform& self = transform();
    missileSpriteTransform = self.ChildCount() > 0 ? self.GetChild(0) : nullptr;
    // A reused missile would otherwise set off with the velocity of its last flight; each launch
    // starts from rest.
    desiredVelocity = error = sForce = currentVelocity = {};
    subValue = {};
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayHommingFly();
    isStart = true;
}

void HommingBullet::Update() {
    if (!isStart) return;
    const float dt = qv::Time::DeltaTime();
    EnemyGun* gun = target.Get();
    // A gun can be marked destroyed while its object still exists, so both cases send the missile
    // on its targetless course.
    if (gun == nullptr || gun->isDestroy) {
        AutoDestruct(dt);
        return;
    }
    if (usesFuel) {
        fuelAmount -= dt;
        if (fuelAmount <= 0) EffectImpact();
    }
    if (!Steer(Flat(gun->transform().Position()), dt)) return;
    gun->SetHP(gun->HP() - damge);
    gun->SetCountTarget(gun->CountTarget() - 1);
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayHommingExplosion();
    EffectImpact();
}

void HommingBullet::AutoDestruct(float dt) {
    if (usesFuel) {
        fuelAmount -= dt;
        if (fuelAmount <= 0) EffectImpact();
    }
    // On a screen 1280 pixels high the aim point is (0, 12.8).
    const qv::Vector2 aim{0, 0.01f * static_cast<float>(qv::Screen::Height())};
    if (!Steer(aim, dt)) return;
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayHommingExplosion();
    EffectImpact();
}

// Moves one step toward aim and tells whether the missile is now within HIT_DISTANCE of it. The
// velocity closes part of its gap to the wanted one: with 0.4 wanted, 0.1 now, a gain of 3 and dt
// 0.02, it grows by 0.3 x 3 x 0.02 = 0.018.
bool HommingBullet::Steer(qv::Vector2 aim, float dt) {
    qv::Transform& self = transform();
    const qv::Vector2 position = Flat(self.Position());
    subValue = aim - position;
    if (timeUndefind >= 0) {
        timeUndefind -= dt;
        // Added before normalizing, so it bends the direction but not the wanted speed: an aim
        // offset of (0, 4) with a constant of 3 becomes (3, 4), then (0.6, 0.8).
        subValue.x += unProportionalConst;
    }
    subValue = subValue.Normalized();
    desiredVelocity = subValue * maxSpeed;
    error = desiredVelocity - currentVelocity;
    sForce = error * kProportionalConst;
    currentVelocity += sForce * dt;
    currentVelocity.y *= currentVelocityForY;
    const qv::Vector2 moved = position + currentVelocity;
    self.SetPosition({moved.x, moved.y, 0});
    if (qv::Transform* sprite = missileSpriteTransform.Get()) {
        const float heading = std::atan2(currentVelocity.y, currentVelocity.x) * RAD2DEG;
        // The share 100 * dt is clamped to 1, so from dt = 0.01 up the sprite takes the full
        // heading at once; at dt = 0.005 it turns half the way.
        sprite->SetLocalRotationZ(TurnToward(sprite->LocalRotationZ(), heading, 100 * dt));
    }
    return qv::Vector2::Distance(moved, aim) < HIT_DISTANCE;
}

void HommingBullet::EffectImpact() {
    // Fuel can run out in the same frame as a hit, which calls this twice; the mark allows one
    // explosion and one return per life.
    if (impactShown) return;
    impactShown = true;
    // One of the two explosions, about even odds: 100..298 / 100 is 1 or 2.
    const int n = qv::Random::Range(100, 299) / 100;
    const char* effect = n == 1 ? EFFECT_1 : EFFECT_2;
    const qv::Vector3 at = transform().Position();
    if (qv::SpawnPool* effects = qv::PoolManager::Pools()[EFFECT_POOL]) effects->Spawn(effect, at, 0);
    // The pool is looked up again when the weapon's pool name has changed since the last impact or
    // the kept reference is empty.
    if (!pool || poolFound != poolName) {
        pool = qv::PoolManager::Pools()[poolName];
        poolFound = poolName;
    }
    isStart = false;
    // Only a missile its pool counts as out is handed back. The sprite is hidden in either case,
    // until SetStart shows it again.
    if (qv::SpawnPool* home = pool.Get(); home != nullptr && home->IsSpawned(&gameObject())) home->Despawn(&gameObject());
    ShowSprite(false);
}

void HommingBullet::ShowSprite(bool shown) {
    if (qv::Renderer* picture = sprite.Get()) picture->SetEnabled(shown);
}

}  // namespace quelvar
