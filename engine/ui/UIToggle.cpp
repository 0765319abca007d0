/*
 * Keeps the enabled toggles in one list, which SetValue and GetActiveToggle search by group.
 * SetValue decides whether a change is allowed and which others must go off; Apply then stores the
 * value, sets the sprite's alpha and runs the handlers.
 */
#include "engine/ui/UIToggle.h"

#include <algorithm>

#include "engine/ui/UIWidget.h"

namespace qv {
namespace {
std::vector<UIToggle*>& Live() {
    static std::vector<UIToggle*> toggles;
    return toggles;
}
}  // namespace

UIToggle* UIToggle::current = nullptr;

void UIToggle::OnEnable() {
    Live().push_back(this);
    if (UIWidget* sprite = activeSprite.Get()) sprite->SetAlpha(value ? 1.0f : 0.0f);
}

void UIToggle::Start() {
    if (UIWidget* sprite = activeSprite.Get()) sprite->SetAlpha(value ? 1.0f : 0.0f);
}

void UIToggle::OnDisable() {
    std::erase(Live(), this);
}

UIToggle* UIToggle::GetActiveToggle(int g) {
    if (g == 0) return nullptr;
    for (UIToggle* t : Live()) {
        if (t->group == g && t->value) return t;
    }
    return nullptr;
}

bool UIToggle::SetValue(bool on) {
    if (on == value) return true;
    // The refusal holds only for an enabled toggle on an active object, so a disabled one can be
    // turned off and leave its group with none on.
    if (!on && group != 0 && !optionCanBeNone && IsActiveAndEnabled()) return false;
    if (on && group != 0) {
        // Copy: handlers of the others may enable or disable toggles.
        std::vector<Ref<UIToggle>> others;
        for (UIToggle* t : Live()) {
            if (t != this && t->group == group && t->value) others.emplace_back(t);
        }
        for (auto& other : others) {
            if (UIToggle* t = other.Get()) t->Apply(false);
        }
    }
    // The others go off first, so their handlers run while this toggle still reads as off.
    Apply(on);
    return true;
}

void UIToggle::Apply(bool on) {
    value = on;
    if (UIWidget* sprite = activeSprite.Get()) sprite->SetAlpha(on ? 1.0f : 0.0f);
    UIToggle* outer = current;
    current = this;
    // Iterating a copy lets a handler change onChange. A handler may also set another toggle, so
    // the outer `current` is put back afterwards.
    const auto handlers = onChange;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
    current = outer;
}

void UIToggle::OnClick() {
    if (IsActiveAndEnabled()) SetValue(!value);
}

}  // namespace qv
