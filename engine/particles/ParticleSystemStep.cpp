// One fixed step of a particle system: age, move, strike, die, then emit.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleColliderSet.h"
#include "engine/particles/ParticleSystem.h"

namespace qv {
namespace {
// How far a bounced particle is set off the surface, so that its next path starts outside.
constexpr float BOUNCE_CLEARANCE = 1e-3f;

// The free motion of every particle; returns how many have expired. Restrict
// parameters rather than locals (GCC vectorises only with these), so it runs
// four particles at a time.
int MoveAll(int n, float* __restrict x, float* __restrict y, float* __restrict vx, float* __restrict vy,
            float* __restrict age, float* __restrict rotation, const float* __restrict spin,
            const float* __restrict lifetime, float dt, float gx, float gy) {
    int expired = 0;
    for (int i = 0; i < n; ++i) {
        age[i] += dt;
        vx[i] += gx;
        vy[i] += gy;
        x[i] += vx[i] * dt;
        y[i] += vy[i] * dt;
        rotation[i] += spin[i] * dt;
        expired += age[i] >= lifetime[i] ? 1 : 0;
    }
    return expired;
}

Color Tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void ParticleSystem::Step(float dt, ParticleColliderSet* targets) {
    if (paused) return;
    FitCapacity();
    strikes.Clear();
    // The frame (a transform read and, turned, a sine) only for a system with particles to move.
    if (store.Count() > 0) AgeAndMove(dt, CurrentFrame(), collision.enabled ? targets : nullptr);
    const int due = EmissionDue(dt);
    if (due > 0) EmitFrom(OwnEmitter(), due);
    strikes.Finish();
    viewDirty = true;
}

void ParticleSystem::AgeAndMove(float dt, const Frame& frame, ParticleColliderSet* targets) {
    if (targets == nullptr) {
        MoveFreely(dt, frame);
        return;
    }
    const Vector2 g = simulationSpace == ParticleSpace::World ? gravity : frame.TurnBack(gravity);
    const float gx = g.x * dt, gy = g.y * dt;
    const GameObject* self = &gameObject();
    const bool kill = collision.mode == ParticleCollisionMode::Kill;
    float* x = store.x.data();
    float* y = store.y.data();
    float* vx = store.vx.data();
    float* vy = store.vy.data();
    float* age = store.age.data();
    float* lifetime = store.lifetime.data();
    float* size = store.size.data();
    float* rotation = store.rotation.data();
    float* spin = store.spin.data();
    Color* color = store.color.data();

    const int n = store.Count();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const float a = age[i] + dt;
        if (a >= lifetime[i]) {
            Die(frame.ToWorld({x[i], y[i]}));
            continue;
        }
        float nvx = vx[i] + gx, nvy = vy[i] + gy;
        float nx = x[i] + nvx * dt, ny = y[i] + nvy * dt;
        if (targets != nullptr) {
            const Vector2 from = frame.ToWorld({x[i], y[i]});
            const Vector2 to = frame.ToWorld({nx, ny});
            float sizeNow = size[i];
            if (sizeOverLifetime.enabled)
                sizeNow *= math::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, a / lifetime[i]);
            ParticleColliderSet::Strike strike;
            if (targets->Cast(from, to, 0.5f * sizeNow * collision.radiusScale, collision.layerMask, self,
                              strike)) {
                const Vector2 path = to - from;
                const float length = path.Magnitude();
                const Vector2 point = length > 1e-9f ? from + path * (strike.distance / length) : from;
                const Vector2 velocity = frame.Turn({nvx, nvy});
                strikes.Add(*strike.target->object,
                            {point, strike.normal, velocity, strike.target->collider});
                if (kill) {
                    Die(point);
                    continue;
                }
                // Off the surface, heading away: a particle that began inside is set
                // out the nearest way and only turned if it was heading further in.
                Vector2 bounced = velocity;
                const float into = Vector2::Dot(velocity, strike.normal);
                if (into < 0) bounced = (velocity - strike.normal * (2 * into)) * collision.bounce;
                const Vector2 surface = strike.startedInside ? strike.exit : point;
                const Vector2 rest = frame.ToLocal(surface + strike.normal * BOUNCE_CLEARANCE);
                const Vector2 v = frame.TurnBack(bounced);
                nx = rest.x;
                ny = rest.y;
                nvx = v.x;
                nvy = v.y;
            }
        }
        x[kept] = nx;
        y[kept] = ny;
        vx[kept] = nvx;
        vy[kept] = nvy;
        age[kept] = a;
        lifetime[kept] = lifetime[i];
        size[kept] = size[i];
        rotation[kept] = rotation[i] + spin[i] * dt;
        spin[kept] = spin[i];
        color[kept] = color[i];
        ++kept;
    }
    store.Truncate(kept);
}

// Without collisions every particle takes the same few steps: one branch-free
// pass the compiler can vectorise, then a pass that drops the expired.
void ParticleSystem::MoveFreely(float dt, const Frame& frame) {
    const Vector2 g = simulationSpace == ParticleSpace::World ? gravity : frame.TurnBack(gravity);
    const float gx = g.x * dt, gy = g.y * dt;
    const int n = store.Count();
    const int expired = MoveAll(n, store.x.data(), store.y.data(), store.vx.data(), store.vy.data(), store.age.data(),
                                store.rotation.data(), store.spin.data(), store.lifetime.data(), dt, gx, gy);
    if (expired == 0) return;
    // A sub-emitter is never this system, so the deaths leave the store alone
    // until it drops them.
    if (subEmitterOnDeath.count > 0) {
        const float* const age = store.age.data();
        const float* const lifetime = store.lifetime.data();
        for (int i = 0; i < n; ++i) {
            if (age[i] >= lifetime[i]) Die(frame.ToWorld({store.x[i], store.y[i]}));
        }
    }
    store.DropExpired();
}

void ParticleSystem::Die(Vector2 worldPosition) {
    if (subEmitterOnDeath.count <= 0) return;
    ParticleSystem* sub = subEmitterOnDeath.system.Get();
    if (sub == nullptr || sub == this) return;
    sub->EmitAt(worldPosition, subEmitterOnDeath.count);
}

void ParticleSystem::WriteView(const Frame& frame) const {
    const int n = store.Count();
    for (int i = 0; i < n; ++i) {
        const float t = store.age[i] / store.lifetime[i];
        Particle& p = view[i];
        p.position = frame.ToWorld({store.x[i], store.y[i]});
        const float rotation = store.rotation[i] + frame.degrees;
        if (rotation != p.rotation) {
            // Turned since this place was last written (most particles keep
            // their start rotation): the quad's cosine and sine go with it.
            p.rotation = rotation;
            const float rad = rotation * math::DEG2RAD;
            p.cosine = std::cos(rad), p.sine = std::sin(rad);
        }
        p.size = store.size[i];
        if (sizeOverLifetime.enabled) p.size *= math::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
        p.color = store.color[i];
        if (colorOverLifetime.enabled)
            p.color = Tint(p.color, Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t));
    }
}

}  // namespace qv
