/*
 * Moves a panel a spring fraction closer to its target on each step, shifts the clip offset to
 * match and refreshes the scroll bars. The enabled flag is the running state: Begin sets it and
 * landing clears it. Begin reuses a spring already on the object, so a new aim replaces the old
 * one.
 */
#include "game/ui/SpringPanelCustom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"

namespace quelvar {

SpringPanelCustom* SpringPanelCustom::Begin(qv::GameObject& object, qv::Vector3 pos, float strength) {
    auto* spring = object.GetComponent<SpringPanelCustom>();
    if (spring == nullptr) spring = object.AddComponent<SpringPanelCustom>();
    spring->target = pos;
    // Drops the earlier aim's callback, so set onFinished after Begin returns.
    spring->onFinished = nullptr;
    spring->strength = strength;
    spring->SetEnabled(true);
    return spring;
}

void SpringPanelCustom::Bind() {
    mPanel = gameObject().GetComponent<qv::UIPanel>();
    mDrag = gameObject().GetComponent<qv::UIScrollView>();
    mTrans = &transform();
}

void SpringPanelCustom::Start() { Bind(); }

void SpringPanelCustom::AdvanceTowardsPosition() { AdvanceTowardsPosition(qv::Time::UnscaledDeltaTime()); }

void SpringPanelCustom::AdvanceTowardsPosition(float unscaledDeltaTime) {
    // A step made by hand may come before Start.
    if (!mTrans) Bind();
    qv::Transform& t = *mTrans;
    const float dt = unscaledDeltaTime * 2;
    const qv::Vector3 before = t.LocalPosition();
    qv::Vector3 after = qv::uimath::SpringLerp(before, target, strength, dt);
    bool finished = false;
    // Squared, so it lands from about 1.41 units away.
    if ((after - target).SqrMagnitude() < 2) {
        after = target;
        // Disabled before the callback runs, so a Begin inside it leaves the spring enabled.
        SetEnabled(false);
        finished = true;
    }
    t.SetLocalPosition(after);
    const qv::Vector3 moved = after - before;
    if (qv::UIPanel* panel = mPanel.Get()) {
        const qv::Vector2 offset = panel->ClipOffset();
        // Moving y from 100 to 110 takes 10 off the offset's y.
        panel->SetClipOffset({offset.x - moved.x, offset.y - moved.y});
    }
    if (qv::UIScrollView* drag = mDrag.Get()) drag->UpdateScrollbars();
    if (finished && onFinished) {
        current = this;
        // Copied: the callback may start this spring again, which clears it.
        std::function<void()> finish = onFinished;
        finish();
        current = nullptr;
    }
}

}  // namespace quelvar
