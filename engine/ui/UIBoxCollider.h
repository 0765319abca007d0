#pragma once
// Makes an object touchable. By default the box follows the widget on the
// same object; giving it a size or centre fixes the box instead (in the
// object's own space). Among the colliders under a finger the one on top
// gets the events: highest panel depth, then highest depth, then the later
// one in hierarchy order. A collider's depth is its widget's, or the highest
// depth of the widgets below it when its object has none.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace qv {

class UIBoxCollider : public Component {
public:
    Vector2 Size() const;
    void SetSize(Vector2 value);
    Vector2 Center() const;
    void SetCenter(Vector2 value);
    bool FitsWidget() const { return fitWidget; }
    void FitWidget() { fitWidget = true; }

    Rect LocalRect() const;
    bool ContainsWorldPoint(Vector3 world) const;
    int RaycastDepth() const;

private:
    Vector2 size{100, 100};
    Vector2 center;
    bool fitWidget = true;
};

}  // namespace qv
