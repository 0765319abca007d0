#include "engine/bullets/BulletField.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"

namespace qv {

namespace {

constexpr std::uint32_t NO_DENSE = 0xFFFFFFFFu;
constexpr Vector2 DEFAULT_HALF_FIELD{7.5f, 15.0f};

// What a step found of a bullet (its byte in `measured`). FAR: between the
// probe's radii and inside its field, delivered from the mark; KEPT: its
// place changed hands during the delivery, see keptFar.
constexpr std::uint8_t MOVING_BIT = 1, NEAR_BIT = 1, LEFT_BIT = 2, FAR_BIT = 4, KEPT_BIT = 8;

// Moves and measures every bullet. Bitwise, not && or ?:, and restrict
// parameters (GCC gives up on restrict locals), so that the compiler runs it
// four bullets at a time; a bullet that is not moving keeps its values
// through a select. The far test is compiled in only for the steps that have
// a far radius.
template <bool WITH_FAR>
void MoveWide(int n, const std::uint8_t* __restrict f, float* __restrict px, float* __restrict py,
              float* __restrict sp, const float* __restrict ac, const float* __restrict dx,
              const float* __restrict dy, const float* __restrict hw, const float* __restrict hh,
              std::uint8_t* __restrict out, float dt, Vector2 centre, float r2, float farR2) {
    const float cx = centre.x, cy = centre.y;
    int i = 0;
#if defined(__SSE2__)
    // Four bullets a step, by hand: left to itself the compiler takes sixteen
    // (the width of the byte columns) and spills its registers. The same
    // operations in the same order as the loop below, so the same bits.
    {
        const __m128 step = _mm_set1_ps(dt), x0 = _mm_set1_ps(cx), y0 = _mm_set1_ps(cy);
        const __m128 nearR2 = _mm_set1_ps(r2), farBound = _mm_set1_ps(farR2);
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128i zero = _mm_setzero_si128(), movingBit = _mm_set1_epi32(MOVING_BIT);
        const __m128i nearBit = _mm_set1_epi32(NEAR_BIT), leftBit = _mm_set1_epi32(LEFT_BIT);
        const __m128i farBit = _mm_set1_epi32(FAR_BIT);
        for (; i + 4 <= n; i += 4) {
            std::int32_t four;
            std::memcpy(&four, f + i, sizeof four);
            const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
            const __m128i movingLanes = _mm_cmpeq_epi32(_mm_and_si128(lanes, movingBit), movingBit);
            const __m128 moving = _mm_castsi128_ps(movingLanes);
            const __m128 oldSpeed = _mm_loadu_ps(sp + i), oldX = _mm_loadu_ps(px + i), oldY = _mm_loadu_ps(py + i);
            const __m128 s = _mm_add_ps(oldSpeed, _mm_mul_ps(_mm_loadu_ps(ac + i), step));
            const __m128 nx = _mm_add_ps(oldX, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(dx + i), s), step));
            const __m128 ny = _mm_add_ps(oldY, _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(dy + i), s), step));
            _mm_storeu_ps(sp + i, _mm_or_ps(_mm_and_ps(moving, s), _mm_andnot_ps(moving, oldSpeed)));
            _mm_storeu_ps(px + i, _mm_or_ps(_mm_and_ps(moving, nx), _mm_andnot_ps(moving, oldX)));
            _mm_storeu_ps(py + i, _mm_or_ps(_mm_and_ps(moving, ny), _mm_andnot_ps(moving, oldY)));
            const __m128 ex = _mm_sub_ps(nx, x0), ey = _mm_sub_ps(ny, y0);
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
            const __m128i near = _mm_castps_si128(_mm_cmple_ps(d2, nearR2));
            const __m128i outside = _mm_castps_si128(
                _mm_or_ps(_mm_cmpgt_ps(_mm_and_ps(nx, magnitude), _mm_loadu_ps(hw + i)),
                          _mm_cmpgt_ps(_mm_and_ps(ny, magnitude), _mm_loadu_ps(hh + i))));
            __m128i bits = _mm_or_si128(_mm_and_si128(near, nearBit), _mm_and_si128(outside, leftBit));
            if constexpr (WITH_FAR) {
                const __m128i far = _mm_castps_si128(_mm_cmple_ps(d2, farBound));
                bits = _mm_or_si128(bits, _mm_and_si128(_mm_andnot_si128(near, far), farBit));
            }
            bits = _mm_and_si128(bits, movingLanes);
            const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(bits, zero), zero));
            std::memcpy(out + i, &packed, sizeof packed);
        }
    }
#endif
    for (; i < n; ++i) {
        const int moving = f[i] & MOVING_BIT;
        const float s = sp[i] + ac[i] * dt;
        const float nx = px[i] + dx[i] * s * dt;
        const float ny = py[i] + dy[i] * s * dt;
        sp[i] = moving != 0 ? s : sp[i];
        px[i] = moving != 0 ? nx : px[i];
        py[i] = moving != 0 ? ny : py[i];
        const float ex = nx - cx, ey = ny - cy;
        const float d2 = ex * ex + ey * ey;
        const int near = d2 <= r2;
        const int outside = static_cast<int>(std::fabs(nx) > hw[i]) | static_cast<int>(std::fabs(ny) > hh[i]);
        // Both bits for a near bullet outside its field: near comes first.
        int bits = near * NEAR_BIT | outside * LEFT_BIT;
        if constexpr (WITH_FAR) bits |= (static_cast<int>(d2 <= farR2) & (near ^ 1)) * FAR_BIT;
        out[i] = static_cast<std::uint8_t>(bits * moving);
    }
}

// The probe distance as the near reports give it; every far report computes it the same way.
float ProbeDistance(float px, float py, Vector2 centre) {
    const float ex = px - centre.x, ey = py - centre.y;
    return std::sqrt(ex * ex + ey * ey);
}

// One run of bullets of one (order, sprite) pair, written in order to their
// group's next places. Restrict parameters: the stores into the list cannot
// change the columns, so nothing is read twice.
void WriteRun(std::uint32_t n, const float* __restrict px, const float* __restrict py, const float* __restrict dx,
              const float* __restrict dy, const float* __restrict sc, float width, float height, std::uint32_t look,
              QuadInstance* __restrict out) {
    std::uint32_t i = 0;
#if defined(__SSE2__)
    // Four bullets at a time: their columns turned into four instances'
    // leading (x, y, cos, sin) in a 4 x 4 transpose, the sizes in pairs. Each
    // store stays inside its own instance, so runs written next to each
    // other never overlap. The same values as the loop below, bit for bit.
    static_assert(sizeof(QuadInstance) == 28 && offsetof(QuadInstance, size) == 16 &&
                  offsetof(QuadInstance, look) == 24);
    const __m128 w = _mm_set1_ps(width), h = _mm_set1_ps(height);
    const __m128 sign = _mm_set1_ps(-0.0f);
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(px + i), y = _mm_loadu_ps(py + i);
        const __m128 cosine = _mm_loadu_ps(dy + i), sine = _mm_xor_ps(_mm_loadu_ps(dx + i), sign);
        const __m128 xy01 = _mm_unpacklo_ps(x, y), xy23 = _mm_unpackhi_ps(x, y);
        const __m128 cs01 = _mm_unpacklo_ps(cosine, sine), cs23 = _mm_unpackhi_ps(cosine, sine);
        float* const o = reinterpret_cast<float*>(out + i);
        _mm_storeu_ps(o, _mm_movelh_ps(xy01, cs01));
        _mm_storeu_ps(o + 7, _mm_movehl_ps(cs01, xy01));
        _mm_storeu_ps(o + 14, _mm_movelh_ps(xy23, cs23));
        _mm_storeu_ps(o + 21, _mm_movehl_ps(cs23, xy23));
        const __m128 scale = _mm_loadu_ps(sc + i);
        const __m128 ws = _mm_mul_ps(w, scale), hs = _mm_mul_ps(h, scale);
        const __m128 size01 = _mm_unpacklo_ps(ws, hs), size23 = _mm_unpackhi_ps(ws, hs);
        _mm_storel_pi(reinterpret_cast<__m64*>(o + 4), size01);
        _mm_storeh_pi(reinterpret_cast<__m64*>(o + 11), size01);
        _mm_storel_pi(reinterpret_cast<__m64*>(o + 18), size23);
        _mm_storeh_pi(reinterpret_cast<__m64*>(o + 25), size23);
        out[i].look = out[i + 1].look = out[i + 2].look = out[i + 3].look = look;
    }
#endif
    for (; i < n; ++i) {
        // The up direction (-sin r, cos r) gives the rotation without trigonometry.
        out[i] = {{px[i], py[i]}, dy[i], -dx[i], {width * sc[i], height * sc[i]}, look};
    }
}

// Where an (order, sprite) pair's search starts in the key table.
std::size_t KeyHash(std::int16_t order, std::uint16_t sprite) {
    const std::uint64_t packed = static_cast<std::uint64_t>(static_cast<std::uint16_t>(order)) << 16 | sprite;
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 40);
}

}  // namespace

// Every per-bullet column, so adding a column cannot be forgotten in one of
// the places that move bullets around.
template <typename Fn>
void BulletField::ForEachColumn(Fn&& fn) {
    fn(x), fn(y), fn(dirX), fn(dirY), fn(rotation), fn(baseAngle), fn(speed);
    fn(acceleration), fn(turn), fn(homingRange), fn(waveSpeed), fn(waveRange);
    fn(halfW), fn(halfH), fn(scale), fn(counter), fn(order), fn(sprite), fn(flags);
    fn(keyOf), fn(slotOfDense);
}

BulletField::BulletField() {
    spriteNames.emplace_back();
    spriteCache.emplace_back();
    keys.push_back({0, NO_SPRITE});
    RehashKeys();
}

void BulletField::Reserve(int count) {
    if (count <= capacity) return;
    capacity = count;
    ForEachColumn([&](auto& column) { column.reserve(static_cast<std::size_t>(count)); });
    generation.reserve(static_cast<std::size_t>(count));
    denseOfSlot.reserve(static_cast<std::size_t>(count));
    freeSlots.reserve(static_cast<std::size_t>(count));
    reports.reserve(static_cast<std::size_t>(count));
    measured.reserve(static_cast<std::size_t>(count));
    keptFar.reserve(static_cast<std::size_t>(count));  // a place is kept at most once a step
    order2dense.reserve(static_cast<std::size_t>(count));
    copies.reserve(static_cast<std::size_t>(count));
    runEnds.reserve(static_cast<std::size_t>(count) + 1);
    runStarts.resize(static_cast<std::size_t>(count) / 64 + 1, 0);
    spares.Reserve(static_cast<std::size_t>(count));
}

void BulletField::Grow(int atLeast) {
    const int next = std::max({atLeast, capacity * 2, 64});
    if (capacity > 0) {
        Log::Error("[Bullets] More than " + std::to_string(capacity) + " bullets at once; room grown to " +
                   std::to_string(next));
    }
    Reserve(next);
}

BulletId BulletField::Add(Vector2 position, float angleDegrees) {
    if (Count() >= capacity) Grow(Count() + 1);
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generation.size());
        generation.push_back(1);
        denseOfSlot.push_back(NO_DENSE);
    }
    denseOfSlot[slot] = static_cast<std::uint32_t>(slotOfDense.size());
    const Vector2 dir = bullet_math::Direction(angleDegrees);
    x.push_back(position.x), y.push_back(position.y);
    dirX.push_back(dir.x), dirY.push_back(dir.y);
    rotation.push_back(angleDegrees), baseAngle.push_back(angleDegrees);
    speed.push_back(0), acceleration.push_back(0), turn.push_back(0);
    homingRange.push_back(0), waveSpeed.push_back(0), waveRange.push_back(0);
    halfW.push_back(DEFAULT_HALF_FIELD.x), halfH.push_back(DEFAULT_HALF_FIELD.y);
    scale.push_back(1), counter.push_back(0), order.push_back(0), sprite.push_back(NO_SPRITE);
    flags.push_back(0), keyOf.push_back(0), slotOfDense.push_back(slot);
    MarkRunStart(static_cast<std::uint32_t>(Count() - 1));
    return {slot, generation[slot]};
}

bool BulletField::Remove(BulletId id) {
    const int i = DenseOf(id);
    if (i < 0) return false;
    const auto last = static_cast<std::size_t>(Count() - 1);
    const auto hole = static_cast<std::size_t>(i);
    if (farPending) {
        KeepFar(static_cast<std::uint32_t>(hole));
        KeepFar(static_cast<std::uint32_t>(last));
    }
    if (hole != last) {
        ForEachColumn([&](auto& column) { column[hole] = column[last]; });
        denseOfSlot[slotOfDense[hole]] = static_cast<std::uint32_t>(hole);
    }
    ForEachColumn([](auto& column) { column.pop_back(); });
    MarkRunStart(static_cast<std::uint32_t>(last));  // gone: no run starts there
    if (hole != last) {
        MarkRunStart(static_cast<std::uint32_t>(hole));
        MarkRunStart(static_cast<std::uint32_t>(hole + 1));
    }
    denseOfSlot[id.slot] = NO_DENSE;
    // Generation 0 means "never live", so the count skips it when it wraps.
    if (++generation[id.slot] == 0) generation[id.slot] = 1;
    freeSlots.push_back(id.slot);
    return true;
}

void BulletField::Clear() {
    while (Count() > 0) Remove(IdAt(Count() - 1));
}

void BulletField::Launch(BulletId id, const BulletMotion& m) {
    const int i = DenseOf(id);
    if (i < 0) return;
    const Vector2 dir = bullet_math::Direction(m.angle);
    rotation[i] = m.angle, baseAngle[i] = m.angle, dirX[i] = dir.x, dirY[i] = dir.y;
    speed[i] = m.speed, acceleration[i] = m.acceleration, turn[i] = m.turn;
    homingRange[i] = m.homingRange, waveSpeed[i] = m.waveSpeed, waveRange[i] = m.waveRange;
    counter[i] = 0;
    flags[i] = static_cast<std::uint8_t>(MOVING | (m.homing ? HOMING : 0) | (m.waving ? WAVING : 0) |
                                         (m.turn != 0 ? TURNING : 0));
}

void BulletField::Stop(BulletId id) {
    if (const int i = DenseOf(id); i >= 0) flags[i] = 0;
}

bool BulletField::IsMoving(BulletId id) const {
    const int i = DenseOf(id);
    return i >= 0 && (flags[i] & MOVING) != 0;
}

void BulletField::SetPose(BulletId id, Vector2 position, float angleDegrees) {
    const int i = DenseOf(id);
    if (i < 0) return;
    if (farPending) KeepFar(static_cast<std::uint32_t>(i));
    const Vector2 dir = bullet_math::Direction(angleDegrees);
    x[i] = position.x, y[i] = position.y, rotation[i] = angleDegrees, dirX[i] = dir.x, dirY[i] = dir.y;
}

void BulletField::SetSprite(BulletId id, std::uint16_t value) {
    if (const int i = DenseOf(id); i >= 0 && value < spriteNames.size()) {
        sprite[i] = value;
        Rekey(i);
    }
}

void BulletField::SetOrder(BulletId id, int value) {
    if (const int i = DenseOf(id); i >= 0) {
        order[i] = static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
        Rekey(i);
    }
}

void BulletField::SetSpriteAndOrder(BulletId id, std::uint16_t spriteValue, int orderValue) {
    if (const int i = DenseOf(id); i >= 0) {
        // An unknown sprite leaves the sprite as it is, as SetSprite does.
        if (spriteValue < spriteNames.size()) sprite[i] = spriteValue;
        order[i] = static_cast<std::int16_t>(std::clamp(orderValue, -32768, 32767));
        Rekey(i);
    }
}

void BulletField::Rekey(int i) {
    keyOf[i] = KeyIndex(order[i], sprite[i]);
    MarkRunStart(static_cast<std::uint32_t>(i));
    MarkRunStart(static_cast<std::uint32_t>(i + 1));
}

void BulletField::SetScale(BulletId id, float value) {
    if (const int i = DenseOf(id); i >= 0) scale[i] = value;
}

void BulletField::SetHalfField(BulletId id, Vector2 half) {
    if (const int i = DenseOf(id); i >= 0) {
        if (farPending) KeepFar(static_cast<std::uint32_t>(i));
        halfW[i] = half.x, halfH[i] = half.y;
    }
}

Vector2 BulletField::Position(BulletId id) const {
    const int i = DenseOf(id);
    return i < 0 ? Vector2{} : Vector2{x[i], y[i]};
}
float BulletField::Rotation(BulletId id) const {
    const int i = DenseOf(id);
    return i < 0 ? 0.0f : rotation[i];
}
float BulletField::Speed(BulletId id) const {
    const int i = DenseOf(id);
    return i < 0 ? 0.0f : speed[i];
}
int BulletField::Order(BulletId id) const {
    const int i = DenseOf(id);
    return i < 0 ? 0 : order[i];
}
std::uint16_t BulletField::SpriteOf(BulletId id) const {
    const int i = DenseOf(id);
    return i < 0 ? NO_SPRITE : sprite[i];
}
float BulletField::Scale(BulletId id) const {
    const int i = DenseOf(id);
    return i < 0 ? 0.0f : scale[i];
}

void BulletField::FindWithin(Vector2 centre, float radius, std::vector<BulletId>& out) const {
    const float r2 = radius * radius;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        const float dx = x[i] - centre.x, dy = y[i] - centre.y;
        if (dx * dx + dy * dy <= r2) out.push_back(IdAt(i));
    }
}

// ---------------------------------------------------------------- the frame

void BulletField::Step(float dt) {
    if (delivering) {
        Log::Error("[Bullets] A step was asked for while reports were being delivered; ignored");
        return;
    }
    MoveAndMeasure(dt);
    Deliver();
}

// Three passes over the arrays: the few steering bullets turn (trigonometry,
// one at a time); then every bullet moves and is measured in one branch-free
// loop (MoveWide); then the few measured near or outside are reported, in
// dense order. No outside code runs here, so the arrays cannot change under
// the loops.
void BulletField::MoveAndMeasure(float dt) {
    static_assert(MOVING == MOVING_BIT, "MoveWide reads the flags as they are");
    reports.clear();
    const int n = Count();
    const std::uint8_t* const f = flags.data();
    constexpr std::uint64_t STEERING_IN_EIGHT = 0x0101010101010101ull * (HOMING | WAVING | TURNING);
    for (int i = 0; i < n; ++i) {
        // Eight bullets at a time: most fly straight.
        if (i + 8 <= n) {
            std::uint64_t eight;
            std::memcpy(&eight, f + i, sizeof eight);
            if ((eight & STEERING_IN_EIGHT) == 0) {
                i += 7;
                continue;
            }
        }
        if ((f[i] & MOVING) != 0 && (f[i] & (HOMING | WAVING | TURNING)) != 0) Turn(i, f[i], dt);
    }
    measured.resize(static_cast<std::size_t>(n));
    // No distance is at most -1, so without a probe nothing is near.
    const float r2 = probeRadius >= 0 ? probeRadius * probeRadius : -1.0f;
    const bool withFar = probeRadius >= 0 && probeFarRadius > probeRadius;
    const Vector2 centre = probeCentre;
    measuredCentre = centre;
    if (withFar) {
        MoveWide<true>(n, f, x.data(), y.data(), speed.data(), acceleration.data(), dirX.data(), dirY.data(),
                       halfW.data(), halfH.data(), measured.data(), dt, centre, r2, probeFarRadius * probeFarRadius);
    } else {
        MoveWide<false>(n, f, x.data(), y.data(), speed.data(), acceleration.data(), dirX.data(), dirY.data(),
                        halfW.data(), halfH.data(), measured.data(), dt, centre, r2, -1.0f);
    }
    keptFar.clear();
    farPending = farReports = withFar;
    keptAhead = 0;
    farCursor = 0;
    farEnd = static_cast<std::uint32_t>(n);
    std::uint8_t* const out = measured.data();
    const float* const px = x.data();
    const float* const py = y.data();
    constexpr std::uint64_t LISTED_IN_EIGHT = 0x0101010101010101ull * (NEAR_BIT | LEFT_BIT);
    for (int i = 0; i < n; ++i) {
        // Eight bullets at a time: nearly all are neither near nor outside.
        if (i + 8 <= n) {
            std::uint64_t eight;
            std::memcpy(&eight, out + i, sizeof eight);
            if ((eight & LISTED_IN_EIGHT) == 0) {
                i += 7;
                continue;
            }
        }
        const auto at = static_cast<std::uint32_t>(i);
        if ((out[i] & NEAR_BIT) != 0) {
            reports.push_back({IdAt(i), ProbeDistance(px[i], py[i], centre), at, true, false});
        } else if ((out[i] & LEFT_BIT) != 0) {
            // A far bullet that also left its field is listed, as near and
            // left in one report: its mark would deliver it again.
            const bool far = (out[i] & FAR_BIT) != 0;
            out[i] &= static_cast<std::uint8_t>(~FAR_BIT);
            reports.push_back({IdAt(i), far ? ProbeDistance(px[i], py[i], centre) : 0, at, far, far});
        }
    }
}

void BulletField::Turn(int i, std::uint8_t f, float dt) {
    bool turned = false;
    if ((f & HOMING) != 0 && hasTarget && homingRange[i] > 0) {
        const float toward = bullet_math::AngleToward({x[i], y[i]}, target);
        rotation[i] = bullet_math::HomingTurn(rotation[i], toward, homingRange[i], dt);
        turned = true;
    } else if ((f & WAVING) != 0) {
        baseAngle[i] += turn[i] * dt;
        if (waveSpeed[i] > 0 && waveRange[i] > 0) {
            rotation[i] = baseAngle[i] + waveRange[i] * 0.5f *
                                             std::sin(waveSpeed[i] * static_cast<float>(counter[i]) / 100.0f);
            turned = true;
        }
        ++counter[i];
    } else if (turn[i] != 0) {
        rotation[i] += turn[i] * dt;
        turned = true;
    }
    if (turned) {
        const float r = rotation[i] * math::DEG2RAD;
        dirX[i] = -std::sin(r);
        dirY[i] = std::cos(r);
    }
}

void BulletField::Deliver() {
    delivering = true;
    // Index loop: a report may add bullets, which never adds reports.
    for (std::size_t k = 0; k < reports.size(); ++k) {
        const Report r = reports[k];
        // The far bullets measured before this one come first: dense order.
        if (farPending) DeliverFar(r.at);
        if (!IsAlive(r.id)) continue;
        if (r.near && listener != nullptr) {
            if (!r.far || farReports) listener->OnBulletNear(r.id, r.distance);
            const int i = DenseOf(r.id);
            if (i < 0 || (flags[i] & MOVING) == 0 || !Outside(i)) continue;
        }
        if (listener != nullptr) {
            listener->OnBulletLeft(r.id);
        } else if (!r.near || Outside(DenseOf(r.id))) {
            Remove(r.id);
        }
    }
    if (farPending) DeliverFar(farEnd);
    farPending = farReports = false;
    delivering = false;
}

// A far mark is a bullet inside its field when measured, delivered as a near
// report would be. Its handle is read from its dense place, which still holds
// it: every change of a place not yet delivered keeps the old holder first
// (KeepFar), so removals, additions and moves during the delivery cannot
// swap it for another bullet. Once the far reports are dropped only the kept
// marks are looked at, for the left report a moved bullet may be owed; a
// mark never kept is a bullet unchanged since it was measured inside its field.
void BulletField::DeliverFar(std::uint32_t end) {
    constexpr std::uint64_t FAR_IN_EIGHT = 0x0101010101010101ull * FAR_BIT;
    constexpr std::uint64_t KEPT_IN_EIGHT = 0x0101010101010101ull * KEPT_BIT;
    while (farCursor < end) {
        if (!farReports && keptAhead == 0) {
            farCursor = end;
            return;
        }
        const std::uint32_t at = farCursor;
        // Re-read each time: a listener may grow the arrays.
        const std::uint8_t* const marks = measured.data();
        const std::uint8_t wanted = farReports ? FAR_BIT : KEPT_BIT;
        if (at + 8 <= end) {
            std::uint64_t eight;
            std::memcpy(&eight, marks + at, sizeof eight);
            if ((eight & (farReports ? FAR_IN_EIGHT : KEPT_IN_EIGHT)) == 0) {
                farCursor = at + 8;
                continue;
            }
        }
        farCursor = at + 1;
        if ((marks[at] & wanted) == 0) continue;
        BulletId id;
        float distance;
        if ((marks[at] & KEPT_BIT) != 0) {
            const auto kept = std::find_if(keptFar.begin(), keptFar.end(), [at](const KeptFar& k) { return k.at == at; });
            id = kept->id, distance = kept->distance;
            --keptAhead;
        } else {
            id = IdAt(static_cast<int>(at)), distance = MeasuredDistance(at);
        }
        if (!IsAlive(id) || listener == nullptr) continue;
        if (farReports) listener->OnBulletNear(id, distance);
        const int i = DenseOf(id);
        if (i >= 0 && (flags[i] & MOVING) != 0 && Outside(i)) listener->OnBulletLeft(id);
    }
}

void BulletField::KeepFar(std::uint32_t i) {
    if (i < farCursor || i >= farEnd || (measured[i] & (FAR_BIT | KEPT_BIT)) != FAR_BIT) return;
    keptFar.push_back({i, IdAt(static_cast<int>(i)), MeasuredDistance(i)});
    measured[i] |= KEPT_BIT;
    ++keptAhead;
}

float BulletField::MeasuredDistance(std::uint32_t i) const {
    return ProbeDistance(x[i], y[i], measuredCentre);
}

// ---------------------------------------------------------------- drawing

std::uint16_t BulletField::SpriteIndex(std::string_view spriteName) {
    if (spriteName.empty()) return NO_SPRITE;
    for (std::size_t i = 1; i < spriteNames.size(); ++i) {
        if (spriteNames[i] == spriteName) return static_cast<std::uint16_t>(i);
    }
    if (spriteNames.size() >= 0xFFFF) {
        Log::Error("[Bullets] Too many bullet sprite names; " + std::string(spriteName) + " is not drawn");
        return NO_SPRITE;
    }
    spriteNames.emplace_back(spriteName);
    spriteCache.emplace_back();
    return static_cast<std::uint16_t>(spriteNames.size() - 1);
}

void BulletField::SetSortingLayer(std::string_view layerName) {
    sortingLayer = SortingLayers::IdOrDefault(layerName);
}

void BulletField::RefreshSprites() {
    // Names are found again only when a lookup might answer differently
    // (content redrew a sheet, added an atlas or a name was registered); the
    // sprites' own rectangles, pivots and sheets are read every frame, as
    // they may be redefined in place.
    const std::uint32_t generation = Sprites::Generation(), epoch = Textures::Epoch();
    const bool find = generation != foundGeneration || epoch != foundEpoch || spriteNames.size() != foundNames;
    foundGeneration = generation, foundEpoch = epoch, foundNames = spriteNames.size();
    for (std::size_t s = 1; s < spriteNames.size(); ++s) {
        SpriteCache& c = spriteCache[s];
        if (find) c.sprite = Sprites::Find(spriteNames[s]);
        if (c.sprite == nullptr) continue;
        c.texture = c.sprite->texture;
        c.uv = c.sprite->UvRect();
        c.size = c.sprite->WorldSize();
        c.pivot = c.sprite->pivot;
    }
}

void BulletField::MarkRunStart(std::uint32_t i) {
    const std::uint32_t n = static_cast<std::uint32_t>(Count());
    if (i / 64 >= runStarts.size()) return;  // past every bullet the room was made for
    const bool starts = i < n && (i == 0 || keyOf[i] != keyOf[i - 1]);
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    runStarts[i / 64] = starts ? runStarts[i / 64] | bit : runStarts[i / 64] & ~bit;
}

void BulletField::SubmitDraws(DrawList& list) {
    lastDrawCount = 0;
    RefreshSprites();
    // A look per sprite, then what each (order, sprite) pair draws as.
    for (std::size_t s = 1; s < spriteNames.size(); ++s) {
        SpriteCache& c = spriteCache[s];
        if (c.sprite != nullptr) c.look = list.AddLook({c.pivot, c.uv, Color::White()});
    }
    groups.clear();
    shortcut.fill(-1);
    keyDraws.resize(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const SpriteCache& c = spriteCache[keys[k].sprite];
        keyDraws[k] = {FindGroup(keys[k].order, c), c.size.x, c.size.y, c.look};
    }
    // Never while reports are delivered: the far ones are found by dense place.
    if (CountGroups() && !delivering) {
        Regroup();
        CountGroups();  // the same groups, met in the same order, now in a few long runs
    }
    // One instance run per group, in the order the groups were met; then
    // each bullet's quad goes straight to its group's place in the list,
    // reading the arrays in order.
    DrawLayer layer{sortingLayer, 0, DrawSpace::World};
    cursor.resize(groups.size());
    for (const std::int32_t g : groupsMet) {
        const DrawGroup& group = groups[static_cast<std::size_t>(g)];
        layer.order = group.order;
        cursor[static_cast<std::size_t>(g)] = list.AddQuadInstances(layer, group.texture, group.count);
    }
    // Every column and table as a local pointer: the instance stores could
    // otherwise be the field's own members for all the compiler knows, and
    // each run would read them all again.
    QuadInstance* const out = list.WritableInstances().data();
    const std::uint32_t* const ends = runEnds.data();
    const std::uint32_t* const key = keyOf.data();
    const KeyDraw* const draws = keyDraws.data();
    std::uint32_t* const nextOf = cursor.data();
    const float *const px = x.data(), *const py = y.data(), *const ux = dirX.data(), *const uy = dirY.data();
    const float* const sc = scale.data();
    const std::uint32_t runs = runCount;
    for (std::uint32_t r = 0, i = 0; r < runs; i = ends[r++]) {
        const KeyDraw& d = draws[key[i]];
        if (d.group < 0) continue;
        std::uint32_t& next = nextOf[d.group];
        const std::uint32_t length = ends[r] - i;
        WriteRun(length, px + i, py + i, ux + i, uy + i, sc + i, d.width, d.height, d.look, out + next);
        next += length;
    }
    lastDrawCount = drawnCount;
}

bool BulletField::CountGroups() {
    // Bullets come in runs of one (order, sprite) pair (a pattern's volley,
    // or put together by Regroup): each run is found once and counted whole,
    // and drawn whole later. A run that goes on in another group than the
    // last one met counts toward mixing.
    groupsMet.clear();
    for (DrawGroup& g : groups) g.count = 0, g.met = false;
    const std::uint32_t n = static_cast<std::uint32_t>(Count());
    const std::uint32_t* const key = keyOf.data();
    // Where each run ends: one past it the next run starts, and the starts
    // are kept as bullets come, go and change, so the frame reads a bit per
    // bullet, sixty-four at a time, instead of every bullet's key.
    if (runEnds.size() < n + 1) runEnds.resize(n + 1);
    std::uint32_t* const ends = runEnds.data();
    std::uint32_t endCount = 0;
    const std::uint32_t words = (n + 63) / 64;
    for (std::uint32_t w = 0; w < words; ++w) {
        for (std::uint64_t bits = runStarts[w]; bits != 0; bits &= bits - 1) {
            const std::uint32_t start = w * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
            if (start > 0) ends[endCount++] = start;
        }
    }
    if (n > 0) ends[endCount++] = n;
    runCount = endCount;
    const KeyDraw* const draw = keyDraws.data();
    DrawGroup* const group = groups.data();
    int groupRuns = 0, drawn = 0;
    std::int32_t previous = -2;
    for (std::uint32_t r = 0, i = 0; r < endCount; i = ends[r++]) {
        const std::int32_t g = draw[key[i]].group;
        if (g < 0) continue;
        if (g != previous) {
            ++groupRuns;
            previous = g;
            if (!group[g].met) {
                group[g].met = true;
                groupsMet.push_back(g);
            }
        }
        group[g].count += ends[r] - i;
        drawn += static_cast<int>(ends[r] - i);
    }
    drawnCount = drawn;
    // Interleaved groups make the drawing write to many places at once;
    // when they are badly mixed the bullets are worth putting in group order.
    return groupRuns > static_cast<int>(groupsMet.size()) * 4 + 64;
}

std::int32_t BulletField::FindGroup(std::int16_t bulletOrder, const SpriteCache& look) {
    if (look.sprite == nullptr) return -1;
    const std::size_t key = static_cast<std::uint16_t>(bulletOrder) & (SHORTCUTS - 1);
    std::int32_t g = shortcut[key];
    if (g >= 0 && groups[static_cast<std::size_t>(g)].order == bulletOrder &&
        groups[static_cast<std::size_t>(g)].texture == look.texture) {
        return g;
    }
    g = -1;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (groups[k].order == bulletOrder && groups[k].texture == look.texture) {
            g = static_cast<std::int32_t>(k);
            break;
        }
    }
    if (g < 0) {
        groups.push_back({bulletOrder, look.texture, 0, false});
        g = static_cast<std::int32_t>(groups.size() - 1);
    }
    shortcut[key] = g;
    return g;
}

void BulletField::Regroup() {
    // A stable counting sort of the dense bullets by group, in the order the
    // groups were met (undrawn ones last), applied to every column through
    // one byte buffer. Slots and handles stay as they are; only dense places
    // change.
    const int n = Count();
    std::uint32_t next = 0;
    cursor.resize(groups.size());
    for (const std::int32_t g : groupsMet) {
        cursor[static_cast<std::size_t>(g)] = next;
        next += groups[static_cast<std::size_t>(g)].count;
    }
    std::uint32_t undrawn = next;
    order2dense.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::int32_t g = keyDraws[keyOf[i]].group;
        const std::uint32_t place = g < 0 ? undrawn++ : cursor[static_cast<std::size_t>(g)]++;
        order2dense[place] = static_cast<std::uint32_t>(i);
    }
    // The new order is a few long stretches of the old one: each group was
    // one block after the last regroup, and only the bullets moved into holes
    // since then stand apart. The stretches are found once and copied whole.
    copies.clear();
    for (int k = 0; k < n;) {
        const std::uint32_t from = order2dense[static_cast<std::size_t>(k)];
        int end = k + 1;
        while (end < n && order2dense[static_cast<std::size_t>(end)] == from + static_cast<std::uint32_t>(end - k)) ++end;
        copies.push_back({static_cast<std::uint32_t>(k), from, static_cast<std::uint32_t>(end - k)});
        k = end;
    }
    // Each column is gathered into the spare of its type, which then takes
    // its place (the old buffer is the next column's spare): no copy back.
    ForEachColumn([&](auto& column) {
        using T = typename std::decay_t<decltype(column)>::value_type;
        std::vector<T>& spare = spares.For<T>();
        spare.resize(static_cast<std::size_t>(n));
        T* const moved = spare.data();
        const T* const from = column.data();
        for (const Stretch& c : copies) {
            if (c.length <= 4) {
                for (std::uint32_t k = 0; k < c.length; ++k) moved[c.to + k] = from[c.from + k];
            } else {
                std::memcpy(moved + c.to, from + c.from, c.length * sizeof(T));
            }
        }
        column.swap(spare);
    });
    for (int k = 0; k < n; ++k) denseOfSlot[slotOfDense[k]] = static_cast<std::uint32_t>(k);
    // Every run start anew, a word at a time (what MarkRunStart says of each).
    const std::uint32_t* const key = keyOf.data();
    const auto count = static_cast<std::uint32_t>(n);
    for (std::size_t w = 0; w < runStarts.size(); ++w) {
        const auto first = static_cast<std::uint32_t>(w * 64);
        const std::uint32_t last = std::min(first + 64, count);
        std::uint64_t bits = 0;
        for (std::uint32_t i = first; i < last; ++i) {
            bits |= static_cast<std::uint64_t>(i == 0 || key[i] != key[i - 1]) << (i - first);
        }
        runStarts[w] = bits;
    }
}

// ---------------------------------------------------------------- draw keys

std::uint32_t BulletField::KeyIndex(std::int16_t bulletOrder, std::uint16_t bulletSprite) {
    const std::size_t mask = keyHash.size() - 1;
    std::size_t at = KeyHash(bulletOrder, bulletSprite) & mask;
    for (;; at = (at + 1) & mask) {
        const std::uint32_t entry = keyHash[at];
        if (entry == 0) break;
        if (keys[entry - 1].order == bulletOrder && keys[entry - 1].sprite == bulletSprite) return entry - 1;
    }
    if (keys.size() >= keysBeforeForgetting) {
        ForgetUnusedKeys();
        return KeyIndex(bulletOrder, bulletSprite);
    }
    keys.push_back({bulletOrder, bulletSprite});
    if (keys.size() * 2 > keyHash.size()) {
        RehashKeys();
    } else {
        keyHash[at] = static_cast<std::uint32_t>(keys.size());
    }
    return static_cast<std::uint32_t>(keys.size() - 1);
}

void BulletField::ForgetUnusedKeys() {
    // Keeps the pairs some bullet has (and the one Add gives), in their
    // order; a table that is still half full after the sweep is given twice
    // the room, so sweeps stay rare.
    std::vector<std::uint32_t> renumbered(keys.size(), 0);
    renumbered[0] = 1;
    for (const std::uint32_t k : keyOf) renumbered[k] = 1;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (renumbered[k] == 0) continue;
        keys[kept] = keys[k];
        renumbered[k] = static_cast<std::uint32_t>(kept++);
    }
    keys.resize(kept);
    for (std::uint32_t& k : keyOf) k = renumbered[k];
    while (keys.size() * 2 >= keysBeforeForgetting) keysBeforeForgetting *= 2;
    RehashKeys();
}

void BulletField::RehashKeys() {
    std::size_t size = 64;
    while (size < keys.size() * 4) size *= 2;
    keyHash.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        std::size_t at = KeyHash(keys[k].order, keys[k].sprite) & mask;
        while (keyHash[at] != 0) at = (at + 1) & mask;
        keyHash[at] = static_cast<std::uint32_t>(k + 1);
    }
}

}  // namespace qv
