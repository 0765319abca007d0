// One fixed step of a particle system: age, move, strike, die, then emit.
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <xmmintrin.h>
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
// four particles at a time. Without gravity the velocities stay as they are,
// and without a turned birth every spin is 0 and every rotation stays: those
// columns are then neither read nor written.
template <bool GRAVITY, bool SPIN>
int MoveAll(int n, float* __restrict x, float* __restrict y, float* __restrict vx, float* __restrict vy,
            float* __restrict age, float* __restrict rotation, const float* __restrict spin,
            const float* __restrict lifetime, float dt, float gx, float gy) {
    int expired = 0;
    for (int i = 0; i < n; ++i) {
        age[i] += dt;
        if (GRAVITY) {
            vx[i] += gx;
            vy[i] += gy;
        }
        x[i] += vx[i] * dt;
        y[i] += vy[i] * dt;
        if (SPIN) rotation[i] += spin[i] * dt;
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

// A particle's size and colour `t` (0..1) into its life, from those it was born with.
float LifeSize(float born, const ParticleSizeOverLifetime& sizes, float t) {
    return sizes.enabled ? born * math::Lerp(sizes.start, sizes.end, t) : born;
}
Color LifeColor(Color born, const ParticleColorOverLifetime& colors, float t) {
    return colors.enabled ? Tint(born, Color::Lerp(colors.start, colors.end, t)) : born;
}

// Sizes and colours that change over the particles' life, 0 for the size of
// a particle not drawn; returns how many are drawn. Colours are written only
// when they change (else the packed start colours stand). The settings come
// by value: the packed colours are bytes, which may alias anything, and the
// loop would read them again after every store.
int ShowOverLife(int n, const float* __restrict age, const float* __restrict lifetime, const float* __restrict size,
                 const Color* __restrict color, ParticleSizeOverLifetime sizes, ParticleColorOverLifetime colors,
                 float* __restrict drawnSize, PackedColor* __restrict drawnColor) {
    int shown = 0;
    int i = 0;
#if defined(__SSE2__)
    // Four particles at once, channel by channel, with the scalar steps'
    // operations in their order (so the same bits), packed as PackedColor packs.
    const __m128 zero = _mm_setzero_ps();
    const __m128 s0 = _mm_set1_ps(sizes.start), sd = _mm_set1_ps(sizes.end - sizes.start);
    const Color& a = colors.start;
    const Color& b = colors.end;
    const __m128 r0 = _mm_set1_ps(a.r), g0 = _mm_set1_ps(a.g), b0 = _mm_set1_ps(a.b), a0 = _mm_set1_ps(a.a);
    const __m128 rd = _mm_set1_ps(b.r - a.r), gd = _mm_set1_ps(b.g - a.g), bd = _mm_set1_ps(b.b - a.b),
                 ad = _mm_set1_ps(b.a - a.a);
    __m128i hiddenCount = _mm_setzero_si128();  // per lane, less one for each hidden (a true compare is -1)
    for (; i + 4 <= n; i += 4) {
        const __m128 t = _mm_div_ps(_mm_loadu_ps(age + i), _mm_loadu_ps(lifetime + i));
        __m128 w = _mm_loadu_ps(size + i);
        if (sizes.enabled) w = _mm_mul_ps(w, _mm_add_ps(s0, _mm_mul_ps(sd, t)));
        __m128 cr = _mm_loadu_ps(&color[i].r), cg = _mm_loadu_ps(&color[i + 1].r), cb = _mm_loadu_ps(&color[i + 2].r),
               ca = _mm_loadu_ps(&color[i + 3].r);
        _MM_TRANSPOSE4_PS(cr, cg, cb, ca);  // now a channel of the four each
        if (colors.enabled) {
            cr = _mm_mul_ps(cr, _mm_add_ps(r0, _mm_mul_ps(rd, t)));
            cg = _mm_mul_ps(cg, _mm_add_ps(g0, _mm_mul_ps(gd, t)));
            cb = _mm_mul_ps(cb, _mm_add_ps(b0, _mm_mul_ps(bd, t)));
            ca = _mm_mul_ps(ca, _mm_add_ps(a0, _mm_mul_ps(ad, t)));
            const __m128i packed = _mm_or_si128(
                _mm_or_si128(PackedChannels(cr), _mm_slli_epi32(PackedChannels(cg), 8)),
                _mm_or_si128(_mm_slli_epi32(PackedChannels(cb), 16), _mm_slli_epi32(PackedChannels(ca), 24)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(drawnColor + i), packed);
        }
        const __m128 hidden = _mm_or_ps(_mm_cmple_ps(w, zero), _mm_cmple_ps(ca, zero));
        _mm_storeu_ps(drawnSize + i, _mm_andnot_ps(hidden, w));
        hiddenCount = _mm_add_epi32(hiddenCount, _mm_castps_si128(hidden));
    }
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), hiddenCount);
    shown = i + lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
    for (; i < n; ++i) {
        const float t = age[i] / lifetime[i];
        const float w = LifeSize(size[i], sizes, t);
        const Color c = LifeColor(color[i], colors, t);
        if (colors.enabled) drawnColor[i] = c;
        const bool show = !(w <= 0 || c.a <= 0);
        drawnSize[i] = show ? w : 0.0f;
        shown += show ? 1 : 0;
    }
    return shown;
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
            const float sizeNow = LifeSize(size[i], sizeOverLifetime, a / lifetime[i]);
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
    // Adding a gravity of 0 would change no velocity (but a -0 to +0).
    const bool gravity = gx != 0 || gy != 0, spin = store.MayHoldTurned();
    auto move = gravity ? (spin ? MoveAll<true, true> : MoveAll<true, false>)
                        : (spin ? MoveAll<false, true> : MoveAll<false, false>);
    const int expired = move(n, live.x, live.y, live.vx, live.vy, live.age, live.rotation, live.spin, live.lifetime, dt, gx, gy);
    if (expired == 0) return;
    // A sub-emitter is never this system, so the deaths leave the store alone
    // until it drops them.
    if (subEmitterOnDeath.count > 0) {
        for (int i = 0; i < n; ++i) {
            if (live.age[i] >= live.lifetime[i]) Die(frame.ToWorld({live.x[i], live.y[i]}));
        }
    }
    store.DropExpired(expired);
}

void ParticleSystem::Die(Vector2 worldPosition) {
    if (subEmitterOnDeath.count <= 0) return;
    ParticleSystem* sub = subEmitterOnDeath.system.Get();
    if (sub == nullptr || sub == this) return;
    sub->EmitAt(worldPosition, subEmitterOnDeath.count);
}

float ParticleSystem::SizeAt(float born, float lifeShare) const {
    return LifeSize(born, sizeOverLifetime, lifeShare);
}

Color ParticleSystem::ColorAt(Color born, float lifeShare) const {
    return LifeColor(born, colorOverLifetime, lifeShare);
}

void ParticleSystem::Place(const Frame& frame, bool turn) const {
    const int n = store.Count();
    const ParticleStore::ConstColumns live = store.Live();
    placedOrigin = frame.origin;
    placedDegrees = frame.degrees;
    if (frame.origin == Vector2{} && frame.cos == 1 && frame.sin == 0) {
        // A world-space system, or a local one whose object sits unturned at
        // the origin: its places are the store's own.
        drawn.placed.x = live.x;
        drawn.placed.y = live.y;
    } else {
        PlaceAll(n, live.x, live.y, drawn.x.data(), drawn.y.data(), frame.origin.x, frame.origin.y, frame.cos,
                 frame.sin);
        drawn.placed.x = drawn.x.data();
        drawn.placed.y = drawn.y.data();
    }
    if (!turn) return;
    drawn.placed.turned = store.MayHoldTurned() || frame.degrees != 0;
    if (drawn.placed.turned) {
        TurnAll(n, live.rotation, frame.degrees, drawn.rotation.data(), drawn.cosine.data(), drawn.sine.data());
        drawn.placed.rotation = drawn.rotation.data();
        drawn.placed.cosine = drawn.cosine.data();
        drawn.placed.sine = drawn.sine.data();
    } else {
        drawn.placed.rotation = drawn.placed.cosine = drawn.placed.sine = nullptr;
    }
}

void ParticleSystem::WriteLooks() const {
    const int n = store.Count();
    const ParticleStore::ConstColumns live = store.Live();
    drawn.placed.count = n;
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
    drawn.placed.color = colorOverLifetime.enabled ? drawn.color.data() : live.packed;
    drawn.placed.size = drawn.size.data();
    drawn.placed.shown = ShowOverLife(n, live.age, live.lifetime, live.size, live.color, sizeOverLifetime,
                                      colorOverLifetime, drawn.size.data(), drawn.color.data());
}

}  // namespace qv
