#pragma once
// Forwards presses, drags and wheel scrolls to the scroll view above it, with
// public operations so that a list cell with a click of its own can pass its
// touch events on as well:
//
//   void MedalCell::OnDrag(qv::Vector2 delta) { dragForwarder->OnDrag(delta); }
//
// The scroll view may be set on the template (scrollView, or its older name
// draggablePanel); otherwise the nearest one among the parents is taken when
// the component starts, and looked for again when a press is released (the
// cell may have been moved into another list meanwhile).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventHandler.h"

namespace qv {
class Transform;
class UIScrollView;
}  // namespace qv

namespace quelvar {

class UIDragScrollViewPublic : public qv::Component, public qv::UIEventHandler {
public:
    qv::Ref<qv::UIScrollView> scrollView;
    // The older name of the same setting; moved into scrollView when enabled.
    qv::Ref<qv::UIScrollView> draggablePanel;

    qv::Ref<qv::Transform> mTrans;
    qv::Ref<qv::UIScrollView> mScroll;
    // scrollView was found among the parents rather than set.
    bool mAutoFind = false;
    bool mStarted = false;

    void OnEnable() override;
    void Start() override;
    void FindScrollView();

    void OnPress(bool pressed) override;
    void OnDrag(qv::Vector2 delta) override;
    void OnScroll(float delta) override;

private:
    bool Forwarding() const;
};

}  // namespace quelvar
