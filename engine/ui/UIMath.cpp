/*
 * Turns a pivot into a fraction of a widget's size and that fraction into a rectangle around the
 * transform, joins rectangles, and works out how far a spring travels in a time step. The
 * functions keep no state, and both SpringLerp overloads take their share of the way from
 * SpringFraction.
 */
#include "engine/ui/UIMath.h"

#include <algorithm>
#include <cmath>

namespace qv::uimath {

Vector2 PivotOffset(UIPivot pivot) {
    switch (pivot) {
        case UIPivot::TopLeft:
            return {0.0f, 1.0f};
        case UIPivot::Top:
            return {0.5f, 1.0f};
        case UIPivot::TopRight:
            return {1.0f, 1.0f};
        case UIPivot::Left:
            return {0.0f, 0.5f};
        case UIPivot::Center:
            return {0.5f, 0.5f};
        case UIPivot::Right:
            return {1.0f, 0.5f};
        case UIPivot::BottomLeft:
            return {0.0f, 0.0f};
        case UIPivot::Bottom:
            return {0.5f, 0.0f};
        case UIPivot::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

Rect LocalRect(float width, float height, Vector2 pivotOffset) {
    return {-pivotOffset.x * width, -pivotOffset.y * height, width, height};
}

Rect Union(const Rect& a, const Rect& b) {
    // An operand is skipped only when neither side is positive, so a rectangle with height but no
    // width still counts.
    if (a.width <= 0 && a.height <= 0) return b;
    if (b.width <= 0 && b.height <= 0) return a;
    Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    Vector2 hi{std::max(a.XMax(), b.XMax()), std::max(a.YMax(), b.YMax())};
    return Rect::FromMinMax(lo, hi);
}

float SpringFraction(float strength, float deltaTime) {
    const int steps = static_cast<int>(std::lround(std::clamp(deltaTime, 0.0f, 1.0f) * 1000.0f));
    // What is kept multiplies from step to step: strength 10 keeps 0.99 per millisecond, so 16 ms
    // covers 1 - 0.99^16, about 0.149 of the way.
    const float keep = std::clamp(1.0f - 0.001f * strength, 0.0f, 1.0f);
    return 1.0f - std::pow(keep, static_cast<float>(steps));
}

Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime) {
    return Vector3::Lerp(from, to, SpringFraction(strength, deltaTime));
}

float SpringLerp(float from, float to, float strength, float deltaTime) {
    return math::Lerp(from, to, SpringFraction(strength, deltaTime));
}

}  // namespace qv::uimath
