/*
 * Turns presses and enabling into a look, and clicks into handler calls. State changes go through
 * SetState, which swaps the sprite at once and then sets the colour or starts a fade towards it.
 * The normal colour is captured from the target before the button first tints it, since later
 * reads would return a state's tint. Start captures the normal sprite in the same way, and shows
 * the disabled look if the button begins disabled.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UISprite.h"

namespace qv {

UIButton* UIButton::current = nullptr;

// A target that was set but is null stays null instead of falling back to the button's own object,
// so callers check the result.
GameObject* UIButton::TweenTarget() const {
    return hasTweenTarget ? tweenTarget.Get() : &gameObject();
}

void UIButton::SetTweenTarget(GameObject* target) {
    tweenTarget = target;
    hasTweenTarget = true;
    // The captured colour belonged to the previous target; it is read afresh from the new one.
    hasDefaultColor = false;
}

UIWidget* UIButton::TargetWidget() const {
    GameObject* target = TweenTarget();
    return target != nullptr ? target->GetComponent<UIWidget>() : nullptr;
}

Color UIButton::DefaultColor() const {
    if (hasDefaultColor) return defaultColor;
    const UIWidget* widget = TargetWidget();
    return widget != nullptr ? widget->GetColor() : Color::White();
}

void UIButton::SetDefaultColor(Color value) {
    defaultColor = value;
    hasDefaultColor = true;
}

void UIButton::SetNormalSprite(std::string name) {
    normalSprite = std::move(name);
    ApplySprite();
}

void UIButton::SetIsEnabled(bool value) {
    isEnabled = value;
    if (auto* collider = gameObject().GetComponent<UIBoxCollider>()) collider->SetEnabled(value);
    SetState(value ? UIButtonState::Normal : UIButtonState::Disabled, false);
}

Color UIButton::StateColor(UIButtonState s) const {
    switch (s) {
        case UIButtonState::Hover:
            return hover;
        case UIButtonState::Pressed:
            return pressed;
        case UIButtonState::Disabled:
            return disabledColor;
        default:
            return DefaultColor();
    }
}

void UIButton::SetState(UIButtonState value, bool immediate) {
    if (!hasDefaultColor) SetDefaultColor(DefaultColor());  // before the first change overwrites it
    state = value;
    ApplySprite();
    // Stop the running fade first, or two tweens would write the same colour in turn.
    fade.Cancel();
    UIWidget* widget = TargetWidget();
    if (widget == nullptr) return;
    const Color to = StateColor(value);
    if (immediate || duration <= 0) {
        widget->SetColor(to);
        return;
    }
    const Color from = widget->GetColor();
    // Held as a Ref so that a step which runs after the widget is gone does nothing.
    Ref<UIWidget> target(widget);
    // Unscaled: menus keep reacting while the game is paused.
    fade = Tween::Value(&widget->gameObject(), 0, 1, duration, [target, from, to](float t) {
               if (UIWidget* w = target.Get()) w->SetColor(Color::Lerp(from, to, t));
           }).SetUnscaledTime();
}

void UIButton::ApplySprite() {
    GameObject* target = TweenTarget();
    UISprite* sprite = target != nullptr ? target->GetComponent<UISprite>() : nullptr;
    if (sprite == nullptr) return;
    // Normal is the fallback: Pressed with an empty pressedSprite shows normalSprite, and if that
    // is empty too the sprite is left as it is.
    const std::string* name = &normalSprite;
    if (state == UIButtonState::Hover && !hoverSprite.empty()) name = &hoverSprite;
    if (state == UIButtonState::Pressed && !pressedSprite.empty()) name = &pressedSprite;
    if (state == UIButtonState::Disabled && !disabledSprite.empty()) name = &disabledSprite;
    if (!name->empty()) sprite->SetSpriteName(*name);
}

void UIButton::Start() {
    if (!hasDefaultColor) SetDefaultColor(DefaultColor());
    if (normalSprite.empty()) {
        GameObject* target = TweenTarget();
        if (const UISprite* sprite = target != nullptr ? target->GetComponent<UISprite>() : nullptr) {
            normalSprite = sprite->SpriteName();
        }
    }
    if (!isEnabled) SetState(UIButtonState::Disabled, true);
}

void UIButton::OnPress(bool isPressed) {
    if (!IsEnabled()) return;
    SetState(isPressed ? UIButtonState::Pressed : UIButtonState::Normal, false);
}

void UIButton::OnClick() {
    if (!IsEnabled()) return;
    // Restored at the end, so a click sent from inside a handler leaves the outer button as
    // current.
    UIButton* outer = current;
    current = this;
    const auto handlers = onClick;  // a handler may change the list
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
    current = outer;
}

}  // namespace qv
