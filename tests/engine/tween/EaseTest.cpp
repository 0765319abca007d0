// Easing curves: exact ends, values from the standard formulas, the back overshoot.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween/Ease.h"

using namespace qv;

namespace {
// Checks Easing::Evaluate against a table holding one known point per curve. Each test walks
// CURVES, so a row added there gets the end, formula and clamping checks without further code.
// IsInOut and IsBack pick out the curves that need extra or different treatment, and Min and Max
// sample a whole curve to find how far it strays from 0 to 1.
struct CurvePoint {
    Ease ease;
    const char* name;
    float t;
    float expected;
};

// In and out forms at 0.5, in-out forms at 0.25 (every in-out curve is 0.5 at 0.5).
const std::vector<CurvePoint> CURVES = {
    {Ease::Linear, "Linear", 0.5f, 0.5f},
    {Ease::InSine, "InSine", 0.5f, 0.29289322f},         // 1 - cos(pi/4)
    {Ease::OutSine, "OutSine", 0.5f, 0.70710678f},       // sin(pi/4)
    {Ease::InOutSine, "InOutSine", 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
    {Ease::InQuad, "InQuad", 0.5f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
    {Ease::InCubic, "InCubic", 0.5f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625f},
    {Ease::InQuint, "InQuint", 0.5f, 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.5f, 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.25f, 0.015625f},
    {Ease::InCirc, "InCirc", 0.5f, 0.13397460f},         // 1 - sqrt(0.75)
    {Ease::OutCirc, "OutCirc", 0.5f, 0.86602540f},       // sqrt(0.75)
    {Ease::InOutCirc, "InOutCirc", 0.25f, 0.06698730f},  // (1 - sqrt(0.75)) / 2
    {Ease::InBack, "InBack", 0.5f, -0.0876975f},         // 2.70158 / 8 - 1.70158 / 4
    {Ease::OutBack, "OutBack", 0.5f, 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.25f, -0.09968184f},
};

// A new in-out curve has to be listed here too, or its middle and symmetry go unchecked.
bool IsInOut(Ease e) {
    return e == Ease::InOutSine || e == Ease::InOutQuad || e == Ease::InOutCubic || e == Ease::InOutQuint ||
           e == Ease::InOutCirc || e == Ease::InOutBack;
}
// These curves are exempt from the 0 to 1 range test, which they would fail by design.
bool IsBack(Ease e) {
    return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
}

float Min(Ease e) {
    // Starting at 1 does not distort the result, since every curve in the table reaches 1 at its
    // end.
    float m = 1;
    for (int i = 0; i <= 1000; ++i) m = std::min(m, Easing::Evaluate(e, i / 1000.0f));
    return m;
}
float Max(Ease e) {
    float m = 0;
    // Samples 1001 points, both ends included, so a peak between two samples can be missed by a
    // tiny amount.
    for (int i = 0; i <= 1000; ++i) m = std::max(m, Easing::Evaluate(e, i / 1000.0f));
    return m;
}
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndFollowsItsFormula) {
    for (const CurvePoint& c : CURVES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Easing::Evaluate(c.ease, 0), 0.0f);
        // Compared exactly, with no tolerance: a curve that ends a rounding error away from 1
        // fails.
        EXPECT_EQ(Easing::Evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-6f);
        if (IsInOut(c.ease)) {
            EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), 0.5f, 1e-6f);
            // Point symmetry about the middle: the second half mirrors the first.
            EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), 1 - c.expected, 1e-6f);
        }
    }
}

TEST(Ease, ProgressOutsideTheRunIsClamped) {
    for (const CurvePoint& c : CURVES) {
        SCOPED_TRACE(c.name);
        // Holds for the back curves as well: they leave the range only between the ends, not
        // outside them.
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, OnlyTheBackCurvesLeaveTheRangeAndByTheUsualTenPercent) {
    for (const CurvePoint& c : CURVES) {
        SCOPED_TRACE(c.name);
        if (IsBack(c.ease)) continue;
        EXPECT_GE(Min(c.ease), 0.0f);
        EXPECT_LE(Max(c.ease), 1.0f);
    }
    // The 1.70158 constant is chosen for a 10 % overshoot.
    EXPECT_NEAR(Max(Ease::OutBack), 1.1f, 1e-3f);
    // The in form is the out form turned about the middle, so it dips below 0 instead of rising
    // above 1. The table shows the same pairing at 0.5, where -0.0877 and 1.0877 add up to 1.
    EXPECT_NEAR(Min(Ease::InBack), -0.1f, 1e-3f);
    // The in-out form strays at both ends, so its lowest and highest values are both checked.
    EXPECT_NEAR(Min(Ease::InOutBack), -0.1f, 1e-3f);
    EXPECT_NEAR(Max(Ease::InOutBack), 1.1f, 1e-3f);
}
