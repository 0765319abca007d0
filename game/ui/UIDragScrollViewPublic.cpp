/*
 * Passes press, drag and wheel events on to one scroll view while that view exists and this
 * component is active and enabled. Start or a later OnEnable settles the target, and OnPress
 * rechecks it before passing a press on.
 */
#include "game/ui/UIDragScrollViewPublic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIScrollView.h"

namespace quelvar {
namespace {
qv::UIScrollView* NearestAbove(qv::GameObject& object) {
    return object.GetComponentInParent<qv::UIScrollView>();
}
}  // namespace

void UIDragScrollViewPublic::OnEnable() {
    mTrans = &transform();
    if (!scrollView && draggablePanel) {
        scrollView = draggablePanel;
        draggablePanel = nullptr;
    }
    // Until Start has run, the search is left to it.
    if (mStarted && (mAutoFind || !mScroll)) FindScrollView();
}

void UIDragScrollViewPublic::Start() {
    mStarted = true;
    FindScrollView();
}

void UIDragScrollViewPublic::FindScrollView() {
    qv::UIScrollView* found = NearestAbove(gameObject());
    if (!scrollView) {
        scrollView = found;
        mAutoFind = true;
    } else if (scrollView.Get() == found) {
        mAutoFind = true;
    }
    mScroll = scrollView;
}

bool UIDragScrollViewPublic::Forwarding() const {
    return scrollView && IsActiveAndEnabled();
}

void UIDragScrollViewPublic::OnPress(bool pressed) {
    // mScroll holds the target last taken here, so a difference means scrollView has been
    // reassigned since; that choice stands, and the search on release ends.
    if (mAutoFind && mScroll.Get() != scrollView.Get()) {
        mScroll = scrollView;
        mAutoFind = false;
    }
    if (!Forwarding()) return;
    scrollView->Press(pressed);
    if (!pressed && mAutoFind) {
        scrollView = NearestAbove(gameObject());
        mScroll = scrollView;
    }
}

void UIDragScrollViewPublic::OnDrag(qv::Vector2 delta) {
    if (Forwarding()) scrollView->Drag(delta);
}

void UIDragScrollViewPublic::OnScroll(float delta) {
    if (Forwarding()) scrollView->Scroll(delta);
}

}  // namespace quelvar
