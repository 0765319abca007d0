/*
 * Draws a beam between two points and keeps its texture, mount glow, hit effect and damage clock.
 * Each line setter does nothing when the line renderer is gone, so a beam can outlive its drawing.
 * A hit effect is borrowed with TakeHitEffect, shown and hidden as contact comes and goes, and
 * handed back with ReturnHitEffect. Tick tells the caller when damage is due, and BeamDamage
 * applies it to the object touched.
 */
#include "game/battle/player/LaserBeam.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/player/WeaponMetrics.h"

namespace quelvar {

void BeamHitEffect::Awake() {
    // The three lists share one index, so entry i of each describes the same particle system. The
    // base values must be read before the first Prepare changes them.
    systems.clear();
    baseSize.clear();
    baseSpeed.clear();
    for (qv::ParticleSystem* p : gameObject().GetComponentsInChildren<qv::ParticleSystem>(true)) {
        systems.push_back(p);
        baseSize.push_back(p->startSize);
        baseSpeed.push_back(p->startSpeed);
    }
}

void BeamHitEffect::Prepare(float sizeFactor, float speedFactor, std::string_view layer, int order) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
        qv::ParticleSystem* p = systems[i].Get();
        // A system that is gone is skipped but keeps its place, so the base values after it still
        // match.
        if (p == nullptr) continue;
        p->startSize = baseSize[i];
        p->startSize *= sizeFactor;
        p->startSpeed = baseSpeed[i];
        p->startSpeed *= speedFactor;
        p->sortingLayerName = layer;
        p->sortingOrder = order;
    }
}

// Overwrites the prepared sizes but not the stored base ones, so the next Prepare undoes it.
void BeamHitEffect::SetSize(float size) {
    for (const qv::Ref<qv::ParticleSystem>& ref : systems) {
        if (qv::ParticleSystem* p = ref.Get()) p->startSize = size;
    }
}

qv::Material* LaserBeam::materialLine() const {
    qv::LineRenderer* line = lineRenderer.Get();
    return line != nullptr ? &line->GetMaterial() : nullptr;
}

void LaserBeam::SetStart(qv::Vector3 start) {
    if (qv::LineRenderer* line = lineRenderer.Get()) line->SetPosition(0, start);
}

void LaserBeam::SetEnd(qv::Vector3 end) {
    if (qv::LineRenderer* line = lineRenderer.Get()) line->SetPosition(1, end);
}

qv::Vector3 LaserBeam::BeamStart() const {
    const qv::LineRenderer* line = lineRenderer.Get();
    // Without a line the zero vector comes back, which a caller can't tell from a beam starting at
    // the origin.
    return line != nullptr ? line->GetPosition(0) : qv::Vector3{};
}

qv::Vector3 LaserBeam::BeamEnd() const {
    const qv::LineRenderer* line = lineRenderer.Get();
    return line != nullptr ? line->GetPosition(1) : qv::Vector3{};
}

void LaserBeam::Collapse(qv::Vector3 at) {
    SetStart(at);
    SetEnd(at);
}

void LaserBeam::SetWidth(float value) {
    if (qv::LineRenderer* line = lineRenderer.Get()) {
        line->SetStartWidth(value);
        line->SetEndWidth(value);
    }
}

void LaserBeam::SetLayer(std::string_view layer, int order) {
    if (qv::LineRenderer* line = lineRenderer.Get()) {
        line->SetSortingLayerName(layer);
        line->SetSortingOrder(order);
    }
}

void LaserBeam::Scroll(bool wrap) {
    qv::Material* material = materialLine();
    if (material == nullptr) return;
    float offset = -(qv::Time::TimeSinceStart() * scrollSpeed);
    // Subtracting the floor also brings negative offsets into range: after 3 s at 0.5 the offset
    // is -1.5, its floor -2, and the result 0.5.
    if (wrap) offset -= std::floor(offset);
    material->textureOffset.x = offset;
}

void LaserBeam::SetTiling(float x) {
    if (qv::Material* material = materialLine()) material->textureScale = {x, ScaleTextureY};
}

void LaserBeam::TileForLength(float length) {
    const float reach = Reach();
    // With height 1100 the reach is 11, so a beam of 5.5 with LoopUV 3 and ScaleTextureX 1 gets a
    // tiling of 1.5. A height of 0 gives tiling 0 instead of a division by zero.
    SetTiling(ScaleTextureX * LoopUV * (reach > 0 ? length / reach : 0));
}

bool LaserBeam::Tick(float dt) {
    time += dt;
    // Exactly 0.5 is not yet enough, and the excess is dropped. With dt = 0.2 the third call
    // reaches 0.6 and ticks, so ticks come 0.6 s apart; one long frame still gives a single tick.
    if (time <= TICK_SECONDS) return false;
    time = 0;
    return true;
}

void LaserBeam::Glow(bool on) {
    qv::ParticleSystem* glow = particalStart.Get();
    if (glow == nullptr) return;
    // Play and Stop are called on a change alone, so this can be called every frame.
    if (on && !glow->IsPlaying()) glow->Play();
    if (!on && glow->IsPlaying()) glow->Stop();
}

void LaserBeam::ShowEffect(qv::Vector3 at) {
    qv::Transform* effect = effectCollision.Get();
    if (effect == nullptr) return;
    // Moved before it is switched on, so it doesn't appear at the last contact point.
    effect->SetPosition(at);
    if (!effect->gameObject().ActiveSelf()) effect->gameObject().SetActive(true);
}

void LaserBeam::HideEffect() {
    qv::Transform* effect = effectCollision.Get();
    if (effect != nullptr && effect->gameObject().ActiveSelf()) effect->gameObject().SetActive(false);
}

bool LaserBeam::TakeHitEffect(std::string_view name, std::string_view layer, int order) {
    // The reference is about to be overwritten, so an effect still held must go back first or it
    // would stay out of the pool.
    ReturnHitEffect();
    qv::SpawnPool* effects = qv::PoolManager::Pools()["Effects"];
    qv::GameObject* effect = effects != nullptr ? effects->Spawn(name, qv::Vector3{}, 0) : nullptr;
    if (effect == nullptr) return false;
    // With no parent, the local scale set next is also the world scale, whatever the beam's own
    // scale.
    effect->transform().SetParent(nullptr);
    effect->transform().SetLocalScale(qv::Vector3::One() * weapon_metrics::ScaleWidth());
    effectCollision = &effect->transform();
    particalEffects.clear();
    if (BeamHitEffect* hit = effect->GetComponent<BeamHitEffect>()) {
        hit->Prepare(sizeEffect, widthRatio, layer, order);
        particalEffects = hit->systems;
        if (!particalEffects.empty()) {
            // The last system stands for the whole effect; these are its values after Prepare has
            // scaled them.
            tempSizeEffect = hit->systems.back()->startSize;
            tempSpeedEffect = hit->systems.back()->startSpeed;
        }
    }
    HideEffect();
    return true;
}

void LaserBeam::ReturnHitEffect() {
    qv::Transform* effect = effectCollision.Get();
    // Forgotten before the checks, so the beam holds no effect afterwards even when there is
    // nothing to give back.
    effectCollision.Reset();
    if (effect == nullptr) return;
    qv::SpawnPool* effects = qv::PoolManager::Pools()["Effects"];
    if (effects == nullptr || !effects->IsSpawned(&effect->gameObject())) return;
    effects->Despawn(&effect->gameObject());
}

BeamRay CastBeam(qv::Vector3 from, qv::Vector2 direction, float length, std::uint32_t layerMask) {
    const qv::RaycastHit2D hit = qv::Physics2D::Raycast(from.XY(), direction, length, layerMask);
    return {hit.collider, hit.point};
}

// Hit points are not held at zero here: a gun with 5 left and a damage of 8 is passed -3.
void BeamDamage(qv::GameObject& touched, int damage) {
    if (EnemyGun* gun = touched.GetComponent<EnemyGun>()) gun->SetHP(gun->HP() - damage);
    if (EnemyController* ship = touched.GetComponent<EnemyController>()) ship->SetHP(ship->HP() - damage);
}

}  // namespace quelvar
