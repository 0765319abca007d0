/*
 * Plays a pattern's volley out over game time. Fire fixes the centre and step count and launches
 * what is due at once; Update adds frame time and launches the rest. Both go through EmitDueSteps,
 * which fills a reused buffer for each step and hands its bullets to Emit, with `running` as the
 * shared switch that ends the volley.
 */
#include "engine/bullets/BulletPatternEmitter.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace qv {

namespace {
// Step times are sums of frame times: allow for their rounding.
constexpr double DUE_SLACK = 1e-5;
}  // namespace

bool BulletPatternEmitter::AimPoint(Vector2& out) const {
    const Transform* t = aimTarget.Get();
    if (t == nullptr) return false;
    out = t->Position().XY();
    return true;
}

bool BulletPatternEmitter::Fire(int volleyOrder, int volleyDamage) {
    if (running) return false;
    stepCount = pattern.StepCount();
    if (stepCount <= 0) return false;
    const Vector2 from = transform().Position().XY();
    Vector2 point;
    if (pattern.aim && AimPoint(point)) {
        centre = bullet_math::AngleToward(from, point);
    } else {
        centre = pattern.centreAngle + transform().RotationZ();
    }
    order = volleyOrder;
    damage = volleyDamage;
    stepsFired = 0;
    elapsed = 0;
    fireFrame = Time::FrameCount();
    // Must be set before EmitDueSteps, whose loop does nothing while it is false.
    running = true;
    scratch.reserve(static_cast<std::size_t>(pattern.MaxBulletsPerStep()));
    EmitDueSteps();
    return true;
}

void BulletPatternEmitter::Update() {
    if (!running || Time::FrameCount() == fireFrame) return;
    elapsed += Time::DeltaTime();
    EmitDueSteps();
}

void BulletPatternEmitter::OnDisable() {
    running = false;
}

void BulletPatternEmitter::EmitDueSteps() {
    // Due times are multiples counted from the volley's start, so lateness does not build up: at
    // delay 0.1 and elapsed 0.25, steps 0, 1 and 2 are due.
    while (running && stepsFired < stepCount &&
           static_cast<double>(stepsFired) * pattern.stepDelay <= elapsed + DUE_SLACK) {
        const int step = stepsFired++;
        scratch.clear();
        pattern.StepBullets(step, centre, Random::Game(), scratch);
        BulletEmission e;
        e.position = transform().Position().XY();
        e.emitterRotation = transform().RotationZ();
        e.order = order;
        e.damage = damage;
        e.step = step;
        // Emit may stop the volley or disable this component: re-read `running`.
        for (std::size_t k = 0; k < scratch.size() && running; ++k) {
            e.motion = scratch[k];
            Emit(e);
        }
    }
    if (stepsFired >= stepCount) running = false;
}

}  // namespace qv
