#pragma once
// What the particle streams and the beams read from the game manager: the
// screen's scale ratios and height, and the medal attack bonus. A battle with
// no host (a tool, a bare test world) reads ratio 1 and no bonus.
#include <cmath>
#include <cstdint>

#include "engine/core/Screen.h"
#include "game/base/BattleHost.h"

namespace quelvar::weapon_metrics {

inline float ScaleWidth() {
    return BattleHost::WidthScale();
}

inline float ScaleHeight() {
    const BattleHost* host = BattleHost::Current();
    return host != nullptr && host->scaleRatioHeight > 0 ? host->scaleRatioHeight : 1;
}

inline int MedalATK() {
    const BattleHost* host = BattleHost::Current();
    return host != nullptr ? host->medalATK : 0;
}

// d + ceil(d x d x A / 200): the product is whole (64 bits, so a large
// damage cannot wrap), the quotient is rounded up.
inline int WithMedalAttack(int damage) {
    const std::int64_t product = static_cast<std::int64_t>(damage) * damage * MedalATK();
    return damage + static_cast<int>(std::ceil(static_cast<double>(product) / 200.0));
}

// The screen height in pixels; a beam's ray is 0.01 of it, the whole field.
inline int ScreenHeight() { return qv::Screen::Height(); }

}  // namespace quelvar::weapon_metrics
