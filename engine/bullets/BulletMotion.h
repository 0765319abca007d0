#pragma once
// How an enemy bullet moves, one frame at a time. Angles are degrees of z
// rotation: 0 points up (+y), they grow counter-clockwise, 180 points down.
// A bullet always flies along its up direction (-sin r, cos r).
//
// Each frame, with t the frame time:
//   not homing: if waving, base angle += turn * t, and when the wave speed
//     and the wave range are both positive, rotation = base angle +
//     wave range * 0.5 * sin(wave speed * counter / 100) (radians); the
//     frame counter then grows by one. Otherwise, a non-zero turn rate turns
//     the rotation by turn * t.
//   homing (a target exists and the homing range is positive): a = the angle
//     toward the target, c = the rotation, both in 0..360; the difference
//     (a - c when a > c, else c - a) is lowered in steps of 1 until it is at
//     most the homing range, and the rotation grows (a > c) or shrinks by
//     t * difference * 5.
//   then speed += acceleration * t and position += direction * speed * t.
// The rule turns a homing bullet by the difference of the two angles read in
// 0..360, not by the shorter way round; bullets follow that rule as it is.
#include <cmath>

#include "engine/core/Math.h"

namespace qv {

// What a bullet is launched with. The frame counter and the base angle of
// waving start at launch.
struct BulletMotion {
    float angle = 180;       // launch rotation, degrees
    float speed = 0;         // world units per second
    float acceleration = 0;  // world units per second per second
    float turn = 0;          // degrees per second
    bool homing = false;
    float homingRange = 0;  // degrees; homing needs it positive
    bool waving = false;
    float waveSpeed = 0;
    float waveRange = 0;  // degrees, peak to peak
};

namespace bullet_math {

// Degrees brought into [0, 360). Angles a frame's turn leaves within one
// turn of the range skip fmod (a slow library call): there the sums below are
// exactly what fmod gives (d - 360 is exact for d in [360, 720]).
inline float Wrap360(float degrees) {
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;
    if (degrees >= 360.0f && degrees < 720.0f) return degrees - 360.0f;
    if (degrees > -360.0f && degrees < 0.0f) {
        const float r = degrees + 360.0f;
        return r >= 360.0f ? 0.0f : r;
    }
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// The rotation whose up direction points from `from` to `to`, in [0, 360).
inline float AngleToward(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    return Wrap360(std::atan2(d.y, d.x) * math::RAD2DEG - 90.0f);
}

// The up direction of a rotation.
inline Vector2 Direction(float degrees) {
    const float r = degrees * math::DEG2RAD;
    return {-std::sin(r), std::cos(r)};
}

// A difference lowered in steps of 1 until it is at most `range`.
inline float LowerToRange(float difference, float range) {
    if (difference > range) difference -= std::ceil(difference - range);
    return difference;
}

// The rotation after one homing frame of `t` seconds.
inline float HomingTurn(float rotation, float towardTarget, float range, float t) {
    const float a = Wrap360(towardTarget);
    const float c = Wrap360(rotation);
    if (a > c) return c + t * LowerToRange(a - c, range) * 5.0f;
    return c - t * LowerToRange(c - a, range) * 5.0f;
}

}  // namespace bullet_math
}  // namespace qv
