#pragma once
// Small geometry shared by the widgets: pivots, rectangles in a widget's own
// space, and the spring step the scroll views and panels move with.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace qv {

// Where a widget's transform sits on its rectangle.
enum class UIPivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

namespace uimath {

// The pivot as a fraction of the size, (0, 0) bottom-left, (1, 1) top-right.
Vector2 PivotOffset(UIPivot pivot);

// The rectangle of a w x h widget around its transform, in its own space.
Rect LocalRect(float width, float height, Vector2 pivotOffset);

// Smallest rectangle holding both (an empty first operand is ignored).
Rect Union(const Rect& a, const Rect& b);

// Moves `from` towards `to` as if stepped every millisecond by the fraction
// 0.001 * strength, for min(deltaTime, 1) seconds rounded to whole
// milliseconds: the frame rate does not change where the spring ends up.
float SpringFraction(float strength, float deltaTime);
Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime);
float SpringLerp(float from, float to, float strength, float deltaTime);

}  // namespace uimath
}  // namespace qv
