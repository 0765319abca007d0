/*
 * Turns a tween's linear progress into the eased fraction used to blend its start and end values.
 * Evaluate settles both ends first, then picks a formula by curve; the power curves share the
 * helpers below, the others are written out in place. No state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace qv {
namespace {
float Pow(float base, int exponent) {
    // Repeated multiplication keeps the sign of a negative base, which OutBack needs when it cubes
    // t - 1.
    float r = 1;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}
// In, out and in-out forms of t^n.
float PowerIn(float t, int n) {
    return Pow(t, n);
}
float PowerOut(float t, int n) {
    return 1 - Pow(1 - t, n);
}
// With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float PowerInOut(float t, int n) {
    // The first half is 2^(n-1) t^n; the second mirrors it.
    return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // Past these two tests t lies strictly between 0 and 1, so the square roots below never get a
    // negative argument.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float C1 = BACK_OVERSHOOT;
    constexpr float C2 = C1 * 1.525f;  // the in-out form's overshoot, so each half overshoots like the others
    // One more than C1, so that InBack ends at C3 - C1 = 1.
    constexpr float C3 = C1 + 1;
    constexpr float HALF_PI = math::PI / 2;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * HALF_PI);
        case Ease::OutSine:
            return std::sin(t * HALF_PI);
        case Ease::InOutSine:
            return -(std::cos(math::PI * t) - 1) / 2;
        case Ease::InQuad:
            return PowerIn(t, 2);
        case Ease::OutQuad:
            return PowerOut(t, 2);
        case Ease::InOutQuad:
            return PowerInOut(t, 2);
        case Ease::InCubic:
            return PowerIn(t, 3);
        case Ease::OutCubic:
            return PowerOut(t, 3);
        case Ease::InOutCubic:
            return PowerInOut(t, 3);
        case Ease::InQuint:
            return PowerIn(t, 5);
        case Ease::OutQuint:
            return PowerOut(t, 5);
        case Ease::InOutQuint:
            return PowerInOut(t, 5);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Dips below zero early on: t = 0.5 gives about 0.338 - 0.425 = -0.088.
            return C3 * t * t * t - C1 * t * t;
        case Ease::OutBack:
            return 1 + C3 * Pow(t - 1, 3) + C1 * Pow(t - 1, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (Pow(2 * t, 2) * ((C2 + 1) * 2 * t - C2)) / 2
                            : (Pow(2 * t - 2, 2) * ((C2 + 1) * (t * 2 - 2) + C2) + 2) / 2;
    }
    // Reached only by a value that matches no enumerator, which then behaves as Linear.
    return t;
}

}  // namespace qv
