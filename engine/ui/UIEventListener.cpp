/*
 * Passes each UI event to the matching std::function, along with the object it happened on, and
 * skips hooks that are empty.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/GameObject.h"

namespace qv {

// Repeated calls return the same listener, so assigning a hook replaces what an earlier caller put
// there; a hook holds one function, not a list.
UIEventListener* UIEventListener::Get(GameObject& object) {
    if (auto* existing = object.GetComponent<UIEventListener>()) return existing;
    return object.AddComponent<UIEventListener>();
}

// Copies keep a handler alive while it replaces or clears itself.
void UIEventListener::OnPress(bool pressed) {
    if (auto f = onPress) f(gameObject(), pressed);
}
void UIEventListener::OnClick() {
    if (auto f = onClick) f(gameObject());
}
void UIEventListener::OnDragStart() {
    if (auto f = onDragStart) f(gameObject());
}
void UIEventListener::OnDrag(Vector2 delta) {
    if (auto f = onDrag) f(gameObject(), delta);
}
void UIEventListener::OnDragEnd() {
    if (auto f = onDragEnd) f(gameObject());
}
void UIEventListener::OnScroll(float delta) {
    if (auto f = onScroll) f(gameObject(), delta);
}
void UIEventListener::OnSelect(bool selected) {
    if (auto f = onSelect) f(gameObject(), selected);
}

}  // namespace qv
