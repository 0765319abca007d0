#pragma once
// Put on the content of a scroll view (rows, cells, a background with a
// collider): presses, drags and wheel scrolls on it move the scroll view
// above it. The content's own clicks still arrive.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventHandler.h"

namespace qv {

class UIScrollView;

class UIDragScrollView : public Component, public UIEventHandler {
public:
    // Found among the parents when not set.
    Ref<UIScrollView> scrollView;

    void Start() override;
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnScroll(float delta) override;

private:
    UIScrollView* View();
};

}  // namespace qv
