/*
 * Forwards presses, drags and scrolls to a scroll view, and does nothing when there is none.
 */
#include "engine/ui/UIDragScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIScrollView.h"

namespace qv {

UIScrollView* UIDragScrollView::View() {
    // Searched again whenever the reference is empty, so a parent added after Start is still
    // found.
    if (!scrollView) scrollView = gameObject().GetComponentInParent<UIScrollView>();
    return scrollView.Get();
}

void UIDragScrollView::Start() {
    View();
}

void UIDragScrollView::OnPress(bool pressed) {
    if (UIScrollView* view = View()) view->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    if (UIScrollView* view = View()) view->Drag(delta);
}

void UIDragScrollView::OnScroll(float delta) {
    if (UIScrollView* view = View()) view->Scroll(delta);
}

}  // namespace qv
