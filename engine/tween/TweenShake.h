#pragma once
// The displacement of a shake at a moment of its run. Each axis swings on a
// sine of its own frequency (so the path does not retrace a line), starting
// at rest; the swing is `strength` per axis at the start and decays towards
// `amplitude` times that (amplitude is clamped to 0.001..1), while a linear
// fade takes it to exactly zero at the end.
#include "engine/core/Math.h"

namespace qv {

// `seconds` since the shake started; `progress` 0..1 of its duration (eased).
Vector3 ShakeOffset(Vector3 strength, float amplitude, float period, double seconds, float progress);

}  // namespace qv
