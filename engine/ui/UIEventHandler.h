#pragma once
// What a component on a touched object can hear from the UI camera. Any
// component of the object that also derives from this interface receives the
// events (in component order); the object needs a UIBoxCollider to be hit.
// Drag deltas are in screen pixels.
#include "engine/core/Math.h"

namespace qv {

class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    virtual void OnPress(bool /*pressed*/) {}
    // Press and release on this object, without dragging far in between.
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}
    virtual void OnScroll(float /*delta*/) {}
    // The selected object changes on every press (text inputs use it).
    virtual void OnSelect(bool /*selected*/) {}
};

}  // namespace qv
