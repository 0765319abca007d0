// One fixed step of a particle system: age, move, strike, die, then emit.
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Simulation space to world, as Frame::ToWorld does it, a column at a time.
void PlaceAll(int n, const float* __restrict x, const float* __restrict y, float* __restrict wx, float* __restrict wy,
              float ox, float oy, float cos, float sin) {
    for (int i = 0; i < n; ++i) {
        wx[i] = ox + (x[i] * cos - y[i] * sin);
        wy[i] = oy + (x[i] * sin + y[i] * cos);
    }
}

// A drawn place keeps the cosine and sine of the rotation it last held: they
// are worked out again only where the rotation differs (a spinning particle,
// a turned system, or a new particle in the place).
void TurnAll(int n, const float* __restrict rotation, float degrees, float* __restrict turned, float* __restrict cosine,
             float* __restrict sine) {
    auto refresh = [&](int i) {
        const float r = rotation[i] + degrees;
        if (r == turned[i]) return;
        turned[i] = r;
        const float rad = r * math::DEG2RAD;
        cosine[i] = std::cos(rad), sine[i] = std::sin(rad);
    };
    int i = 0;
#if defined(__SSE2__)
    // Four places compared at once: most blocks hold no change at all and
    // are passed over whole (the compiler would compare them one by one).
    const __m128 turn = _mm_set1_ps(degrees);
    for (; i + 4 <= n; i += 4) {
        const __m128 now = _mm_add_ps(_mm_loadu_ps(rotation + i), turn);
        if (_mm_movemask_ps(_mm_cmpneq_ps(now, _mm_loadu_ps(turned + i))) == 0) continue;
        for (int k = i; k < i + 4; ++k) refresh(k);
    }
#endif
    for (; i < n; ++i) refresh(i);
}

// How many particles born with these sizes and colours are drawn (branch-free).
int CountShown(int n, const float* __restrict size, const Color* __restrict color) {
    int shown = 0;
    for (int i = 0; i < n; ++i) shown += !(size[i] <= 0) & !(color[i].a <= 0) ? 1 : 0;
    return shown;
}

// The drawn sizes of particles born with these, 0 for those not drawn.
void HideUnshown(int n, const float* __restrict size, const Color* __restrict color, float* __restrict drawnSize) {
    for (int i = 0; i < n; ++i) drawnSize[i] = !(size[i] <= 0) & !(color[i].a <= 0) ? size[i] : 0.0f;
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
    drawnDirty = true;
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
    const ParticleStore::Columns live = store.Live();
    float* x = live.x;
    float* y = live.y;
    float* vx = live.vx;
    float* vy = live.vy;
    float* age = live.age;
    float* lifetime = live.lifetime;
    float* size = live.size;
    float* rotation = live.rotation;
    float* spin = live.spin;
    Color* color = live.color;
    PackedColor* packed = live.packed;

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
        packed[kept] = packed[i];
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
    const ParticleStore::Columns live = store.Live();
    const int expired =
        MoveAll(n, live.x, live.y, live.vx, live.vy, live.age, live.rotation, live.spin, live.lifetime, dt, gx, gy);
    if (expired == 0) return;
    // A sub-emitter is never this system, so the deaths leave the store alone
    // until it drops them.
    if (subEmitterOnDeath.count > 0) {
        for (int i = 0; i < n; ++i) {
            if (live.age[i] >= live.lifetime[i]) Die(frame.ToWorld({live.x[i], live.y[i]}));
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

float ParticleSystem::SizeAt(float born, float lifeShare) const {
    if (!sizeOverLifetime.enabled) return born;
    return born * math::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, lifeShare);
}

Color ParticleSystem::ColorAt(Color born, float lifeShare) const {
    if (!colorOverLifetime.enabled) return born;
    return Tint(born, Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, lifeShare));
}

void ParticleSystem::WriteDrawn(const Frame& frame) const {
    const int n = store.Count();
    const ParticleStore::ConstColumns live = store.Live();
    PlaceAll(n, live.x, live.y, drawn.x.data(), drawn.y.data(), frame.origin.x, frame.origin.y, frame.cos, frame.sin);
    drawn.placed = {n, 0, false, drawn.x.data(), drawn.y.data(), drawn.size.data(), nullptr, nullptr, nullptr,
                    drawn.color.data()};
    if (store.MayHoldTurned() || frame.degrees != 0) {
        TurnAll(n, live.rotation, frame.degrees, drawn.rotation.data(), drawn.cosine.data(), drawn.sine.data());
        drawn.placed.turned = true;
        drawn.placed.rotation = drawn.rotation.data();
        drawn.placed.cosine = drawn.cosine.data();
        drawn.placed.sine = drawn.sine.data();
    }
    if (!colorOverLifetime.enabled && !sizeOverLifetime.enabled) {
        // As they were born: the store's own sizes and packed colours are the
        // drawn ones (sizes copied only to mark those not drawn).
        drawn.placed.color = live.packed;
        drawn.placed.size = live.size;
        drawn.placed.shown = n;
        if (store.MayHoldHidden()) {
            drawn.placed.shown = CountShown(n, live.size, live.color);
            if (drawn.placed.shown < n) {
                HideUnshown(n, live.size, live.color, drawn.size.data());
                drawn.placed.size = drawn.size.data();
            }
        }
        return;
    }
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        const float t = live.age[i] / live.lifetime[i];
        const float size = SizeAt(live.size[i], t);
        const Color color = ColorAt(live.color[i], t);
        drawn.color[i] = color;
        const bool show = !(size <= 0 || color.a <= 0);
        drawn.size[i] = show ? size : 0.0f;
        shown += show ? 1 : 0;
    }
    drawn.placed.shown = shown;
}

}  // namespace qv
