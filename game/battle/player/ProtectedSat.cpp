/*
 * Flies a holder round the ship as a chain of tweens, and runs each satellite's zap as a small
 * state machine stepped in LateUpdate. Setup starts the chain and each MoveShip flight starts the
 * next when it completes, until the ship reference is null. A bullet goes from DetroyEnemyBullet
 * to a free satellite's DestroyBullet, then through Tick until Finish or OnDisable ends in
 * Release. A static change counter, raised on taking and on release, lets AnyFree answer from its
 * cache.
 */
#include "game/battle/player/ProtectedSat.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/BulletEnemyPool.h"

namespace quelvar {

// --- the holder ---

void ProtectedSat::Awake() {
    tfPlayer = &transform();
    const float scale = BattleHost::WidthScale();
    // The radii are scaled in place, so this must run once, before Setup reads them: at a width
    // scale of 1.5 the default 1.3 becomes 1.95.
    minRadius *= scale;
    maxRadius *= scale;
    transform().SetLocalScale(qv::Vector3::One() * scale);
}

qv::Vector3 ProtectedSat::PointOnCircle(float oriX, float oriY, float radius, float angle) {
    // Degrees, counted from the +x axis towards +y: radius 2 round (1, 1) at angle 90 gives (1,
    // 3).
    const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(oriX + radius * std::cos(radians)), static_cast<float>(oriY + radius * std::sin(radians)),
            0};
}

void ProtectedSat::Setup() {
    const qv::Transform* ship = mainShip.Get();
    if (ship == nullptr) {
        qv::Log::Error("[ProtectedSat] Setup without a main ship");
        return;
    }
    transform().SetPosition({0, -0.01f * static_cast<float>(qv::Screen::Height()), 0});
    const qv::Vector3 s = ship->Position();
    const float x = s.x + qv::Random::Range(-maxRadius, maxRadius);
    const float y = s.y + qv::Random::Range(-maxRadius, maxRadius);
    // The completion holds a Ref and looks it up again, so a holder that is gone when the flight
    // ends stops the chain.
    qv::Ref<ProtectedSat> self = this;
    qv::Tween::Move(transform(), {x, y, 0}, FIRST_FLIGHT).SetEase(qv::Ease::Linear).OnComplete([self] {
        if (ProtectedSat* sat = self.Get()) sat->MoveShip();
    });
}

void ProtectedSat::MoveShip() {
    const qv::Transform* ship = mainShip.Get();
    if (ship == nullptr) return;  // the battle is over
    // The angle starts at 360, which is not above 360, so the first step flies to that point; the
    // next arrives as 375 and wraps to 15.
    if (angle > 360) angle -= 360;
    const qv::Vector3 s = ship->Position();
    float seconds = STEP_SECONDS;
    // The centre is replaced only here, so small movements of the ship add up against the old
    // centre until they exceed minRadius.
    if (qv::Vector3::Distance(s, tempPosition) > minRadius) {
        tempPosition = s;
        seconds = RECENTRE_SECONDS;
        ++recentres;
    }
    ++steps;
    qv::Ref<ProtectedSat> self = this;
    qv::Tween::Move(transform(), PointOnCircle(tempPosition.x, tempPosition.y, minRadius, angle), seconds)
        .SetEase(qv::Ease::Linear)
        .OnComplete([self] {
            if (ProtectedSat* sat = self.Get()) sat->MoveShip();
        });
    angle += ANGLE_STEP;
}

void ProtectedSat::DetroyEnemyBullet(EnemyBulletRef enemyBullet) {
    // Every satellite busy: the bullet flies on and may be offered again next
    // frame. (The ship's test offers none then: its probe asks AnyFree.)
    for (const qv::Ref<BulletProtectedSat>& ref : bulletSats) {
        BulletProtectedSat* sat = ref.Get();
        if (sat != nullptr && !sat->isActive) {
            // This sets isActive at once, so a second bullet offered in the same frame goes to the
            // next satellite; the return keeps one bullet from going to two.
            sat->DestroyBullet(enemyBullet);
            return;
        }
    }
}

bool ProtectedSat::AnyFree() const {
    // Both the counter and the array size must match the last look. The counter starts at 0 and
    // changesSeen at the largest 64-bit value, so the first call does a real look.
    if (BulletProtectedSat::Changes() == changesSeen && bulletSats.size() == satellitesSeen) return anyFreeSeen;
    changesSeen = BulletProtectedSat::Changes();
    satellitesSeen = bulletSats.size();
    anyFreeSeen = false;
    for (const qv::Ref<BulletProtectedSat>& ref : bulletSats) {
        const BulletProtectedSat* sat = ref.Get();
        if (sat != nullptr && !sat->isActive) anyFreeSeen = true;
    }
    return anyFreeSeen;
}

// --- one satellite ---

void BulletProtectedSat::Start() {
    qv::LineRenderer* beam = lineRenderer.Get();
    if (beam == nullptr) return;
    beam->SetSortingLayerName("Player");
    const float w = width * BattleHost::WidthScale();
    beam->SetStartWidth(w);
    beam->SetEndWidth(w);
    beam->GetMaterial().textureScale = {ScaleTextureX * LoopUV, ScaleTextureY};
    // Follows isActive rather than plain false, so a zap begun before Start keeps its beam.
    beam->SetEnabled(isActive);
}

void BulletProtectedSat::DestroyBullet(EnemyBulletRef enemyBullet) {
    // A busy satellite or a vanished bullet leaves everything as it was, so the counter moves only
    // for a real take.
    if (isActive) return;
    EnemyBullet* record = enemyBullet.Get();
    if (record == nullptr) return;
    isActive = true;
    // Has to go with each change of isActive, or AnyFree would go on answering from its old look.
    ++changes;
    record->isCachedBySat = true;
    bullet = enemyBullet;
    ticks = 0;
    ++zaps;
    startFrame = qv::Time::FrameCount();
    if (qv::LineRenderer* beam = lineRenderer.Get()) {
        // One above the bullet's own order, so the beam is drawn over it.
        if (const BulletEnemyPool* pool = enemyBullet.Pool()) beam->SetSortingOrder(pool->Field().Order(enemyBullet.Id()) + 1);
        beam->SetEnabled(true);
    }
    // The first tick runs now, in the frame of the take; LateUpdate adds the other five.
    Tick();
}

void BulletProtectedSat::Tick() {
    ++ticks;
    nextTick = qv::Time::TimeSinceStart() + ZAP_TICK_SECONDS;
    qv::LineRenderer* beam = lineRenderer.Get();
    if (beam == nullptr) return;
    qv::Material& material = beam->GetMaterial();
    // Wrapped to [0, 1) in whole 1/64 steps, so no texture coordinate rounds past a tile's edge.
    const float scroll = -(qv::Time::TimeSinceStart() * scrollSpeed);
    // A scroll of -0.3 has the fraction 0.7, which is 44.8 steps of 1/64, cut to 44, so the offset
    // is 0.6875.
    material.textureOffset.x = std::floor((scroll - std::floor(scroll)) * 64.0f) / 64.0f;
    const qv::Vector3 from = transform().Position();
    const qv::Vector2 to = bullet.Position();
    beam->SetPosition(0, from);
    beam->SetPosition(1, {to.x, to.y, 0});
    const float length = qv::Vector2::Distance({from.x, from.y}, to);
    const float unit = 0.01f * static_cast<float>(qv::Screen::Height());
    // The repeat count grows with the beam's length, so the tiles keep their size. With the
    // defaults and a height of 1280 the unit is 12.8, and a beam 3.2 long shows 1 x 4 x 0.25 = 1
    // tile.
    material.textureScale.x = ScaleTextureX * LoopUV * (unit > 0 ? length / unit : 0);
}

void BulletProtectedSat::LateUpdate() {
    if (!isActive) return;
    // Each wait ends in a later frame than it began in, as a routine's does.
    if (qv::Time::FrameCount() == startFrame || qv::Time::TimeSinceStart() + 1e-5f < nextTick) return;
    // At most one tick runs per call, so frames longer than ZAP_TICK_SECONDS stretch the zap
    // instead of catching up.
    if (ticks < ZAP_TICKS && bullet) Tick();
    else Finish();
}

void BulletProtectedSat::Finish() {
    // The bullet is looked up again because something else may have removed it during the zap. The
    // mark is cleared before Despawn gives the record up.
    if (EnemyBullet* record = bullet.Get()) {
        record->isCachedBySat = false;
        bullet.Despawn();
    }
    Release();
}

void BulletProtectedSat::OnDisable() {
    // A zap is a routine of its object: it ends with it, leaving its bullet to fly on.
    if (EnemyBullet* record = bullet.Get()) record->isCachedBySat = false;
    Release();
}

// Also runs when a free satellite is switched off; the extra count then only costs AnyFree a fresh
// look.
void BulletProtectedSat::Release() {
    bullet = {};
    if (qv::LineRenderer* beam = lineRenderer.Get()) beam->SetEnabled(false);
    isActive = false;
    ++changes;
}

}  // namespace quelvar
