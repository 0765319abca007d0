/*
 * Follows each finger from press to release and calls the UIEventHandler components of the object
 * it pressed. SendEvents matches each touch to its entry in touches by finger id and hands it to
 * Press, Move or Release, which update the entry and then send events through Notify. Handlers may
 * change that list while they run, so entries are copied first and not touched again after a call.
 * Without a UIRoot no touch events are sent.
 */
#include "engine/ui/UICamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UIRoot.h"

namespace qv {
namespace {
// This and currentTouch are shared by all cameras and set only around handler calls. currentTouch
// points at a copy on the sender's stack, so a pointer from CurrentTouch must not be kept after
// the handler returns.
UICamera* currentCamera = nullptr;
const UITouchInfo* currentTouch = nullptr;
}  // namespace

void UICamera::Awake() {
    root = UIRoot::Find(gameObject());
    if (!root) Log::Error("[UICamera] No UIRoot on or above " + gameObject().Name());
}

void UICamera::OnEnable() {
    world().System<UIEventSystem>().Add(*this);
}

void UICamera::EngineOnDisable() {
    if (auto* events = world().FindSystem<UIEventSystem>()) events->Remove(*this);
}

UIRoot* UICamera::Root() const {
    return root.Get();
}

GameObject* UICamera::Raycast(Vector2 screenPixels) const {
    const UIRoot* r = root.Get();
    return r != nullptr ? uihit::Raycast(*r, screenPixels) : nullptr;
}

Vector2 UICamera::ScreenToLocal(Vector2 screenPixels) const {
    const UIRoot* r = root.Get();
    return r != nullptr ? r->ScreenToLocal(screenPixels) : screenPixels;
}

Vector3 UICamera::ScreenToWorld(Vector2 screenPixels) const {
    const UIRoot* r = root.Get();
    return r != nullptr ? r->ScreenToWorld(screenPixels) : Vector3(screenPixels);
}

bool UICamera::IsPressed(const GameObject& object) const {
    return std::any_of(touches.begin(), touches.end(),
                       [&](const UITouchInfo& t) { return t.pressed == &object; });
}

UICamera* UICamera::Current() {
    return currentCamera;
}
const UITouchInfo* UICamera::CurrentTouch() {
    return currentTouch;
}
int UICamera::CurrentTouchId() {
    return currentTouch != nullptr ? currentTouch->fingerId : -1;
}

template <typename Fn>
void UICamera::Notify(GameObject* target, const UITouchInfo* touch, Fn&& call) {
    if (target == nullptr || !target->ActiveInHierarchy()) return;
    // Handlers may add or destroy components: call through refs taken first.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->Components()) {
        if (dynamic_cast<UIEventHandler*>(c.get()) != nullptr) receivers.emplace_back(c.get());
    }
    // Saved here and restored below, since a handler may select another object and so start a
    // nested Notify.
    UICamera* outerCamera = currentCamera;
    const UITouchInfo* outerTouch = currentTouch;
    currentCamera = this;
    currentTouch = touch;
    for (auto& ref : receivers) {
        Component* c = ref.Get();
        // An earlier receiver may have removed or disabled this one, so it is checked again just
        // before its call.
        if (c != nullptr && c->IsActiveAndEnabled()) call(*dynamic_cast<UIEventHandler*>(c));
    }
    currentCamera = outerCamera;
    currentTouch = outerTouch;
}

void UICamera::SetSelectedObject(GameObject* object) {
    GameObject* previous = selected.Get();
    if (previous == object) return;
    // Stored before the calls, so handlers that ask for SelectedObject already see the new one.
    selected = object;
    Notify(previous, currentTouch, [](UIEventHandler& h) { h.OnSelect(false); });
    Notify(object, currentTouch, [](UIEventHandler& h) { h.OnSelect(true); });
}

void UICamera::Scroll(Vector2 screenPixels, float delta) {
    Notify(Raycast(screenPixels), nullptr, [delta](UIEventHandler& h) { h.OnScroll(delta); });
}

UITouchInfo* UICamera::Find(int fingerId) {
    for (auto& t : touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void UICamera::SendEvents() {
    if (!root) return;
    const InputState& input = world().Input();
    for (std::size_t i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        UITouchInfo* info = Find(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                if (info != nullptr) Release(*info, false);  // a lost release
                Press(touch);
                break;
            case TouchPhase::Moved:
                if (info != nullptr) Move(*info, touch);
                break;
            case TouchPhase::Stationary:
                if (info != nullptr) info->delta = {};
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (info != nullptr) {
                    // The last movement counts first: it can still start a drag, or carry the
                    // finger past clickThreshold and so rule out the click.
                    if (touch.deltaPosition.SqrMagnitude() > 0) Move(*info, touch);
                    info = Find(touch.fingerId);  // a handler may have changed the list
                    if (info != nullptr) Release(*info, touch.phase == TouchPhase::Ended);
                }
                break;
        }
    }
}

void UICamera::Press(const Touch& touch) {
    UITouchInfo info;
    info.fingerId = touch.fingerId;
    info.position = touch.position;
    info.pressPosition = touch.position;
    info.primary = touches.empty();
    GameObject* hit = Raycast(touch.position);
    info.pressed = hit;
    // Listed before any handler runs, so IsPressed is already true inside OnPress.
    touches.push_back(info);
    // Handlers get a stable copy: the list may grow while they run.
    const UITouchInfo snapshot = touches.back();
    // SetSelectedObject passes currentTouch on, so the OnSelect handlers can see the finger that
    // caused the change.
    currentTouch = &snapshot;
    SetSelectedObject(hit);
    currentTouch = nullptr;
    Notify(hit, &snapshot, [](UIEventHandler& h) { h.OnPress(true); });
}

void UICamera::Move(UITouchInfo& info, const Touch& touch) {
    info.delta = touch.deltaPosition;
    info.totalDelta += touch.deltaPosition;
    info.position = touch.position;
    // totalDelta is the sum of the moves, not the path length, but the flag is not set back: with
    // the default 40, a finger that goes 50 pixels out and returns to its start gives no click.
    if (info.totalDelta.Magnitude() > clickThreshold) info.clickable = false;
    if (!info.primary) return;
    const UITouchInfo snapshot = info;
    GameObject* target = info.pressed.Get();
    if (!info.dragStarted) {
        // With the default 8, two moves of 5 pixels the same way send nothing at first, then
        // OnDragStart and an OnDrag of 10; later drags carry only their own delta.
        if (info.totalDelta.Magnitude() <= dragThreshold) return;
        info.dragStarted = true;
        const UITouchInfo started = info;
        const Vector2 soFar = info.totalDelta;
        Notify(target, &started, [](UIEventHandler& h) { h.OnDragStart(); });
        Notify(target, &started, [soFar](UIEventHandler& h) { h.OnDrag(soFar); });
        return;
    }
    const Vector2 delta = info.delta;
    Notify(target, &snapshot, [delta](UIEventHandler& h) { h.OnDrag(delta); });
}

void UICamera::Release(UITouchInfo& info, bool canClick) {
    const UITouchInfo released = info;
    // Removed before the handlers run, so IsPressed no longer counts this finger. info refers into
    // the list and must not be used from here on.
    std::erase_if(touches, [&](const UITouchInfo& t) { return t.fingerId == released.fingerId; });
    GameObject* target = released.pressed.Get();
    if (released.dragStarted) Notify(target, &released, [](UIEventHandler& h) { h.OnDragEnd(); });
    Notify(target, &released, [](UIEventHandler& h) { h.OnPress(false); });
    // Read again because the release handlers may have destroyed the object.
    target = released.pressed.Get();
    if (canClick && released.clickable && target != nullptr && Raycast(released.position) == target) {
        Notify(target, &released, [](UIEventHandler& h) { h.OnClick(); });
    }
}

}  // namespace qv
