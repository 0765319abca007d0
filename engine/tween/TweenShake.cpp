#include "engine/tween/TweenShake.h"

#include <cmath>

namespace qv {
namespace {
// Frequency ratios of y and z to x: far from simple fractions, so the three
// swings rarely line up.
constexpr double Y_RATIO = 1.37;
constexpr double Z_RATIO = 0.71;
constexpr float MIN_PERIOD = 1e-3f;
constexpr float MIN_AMPLITUDE = 1e-3f;
}  // namespace

Vector3 ShakeOffset(Vector3 strength, float amplitude, float period, double seconds, float progress) {
    const double omega = 2.0 * math::PI / (period > MIN_PERIOD ? period : MIN_PERIOD);
    const float a = math::Clamp(amplitude, MIN_AMPLITUDE, 1.0f);
    const float envelope = std::pow(a, progress) * (1 - progress);
    const double phase = omega * seconds;
    return {strength.x * envelope * static_cast<float>(std::sin(phase)),
            strength.y * envelope * static_cast<float>(std::sin(phase * Y_RATIO)),
            strength.z * envelope * static_cast<float>(std::sin(phase * Z_RATIO))};
}

}  // namespace qv
