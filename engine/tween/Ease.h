#pragma once
// Easing curves: the usual Penner-style shapes, each mapping progress 0..1 to
// 0..1 (the back curves overshoot on the way, by the customary 1.70158).
namespace qv {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

class Easing {
public:
    static constexpr float BACK_OVERSHOOT = 1.70158f;
    // The curve at progress t; t is clamped to 0..1 and the ends are exact.
    static float Evaluate(Ease ease, float t);
};

}  // namespace qv
