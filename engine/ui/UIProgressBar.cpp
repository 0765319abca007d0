/*
 * Clamps and snaps the value, shows it on the foreground widget, then runs the listeners. A value
 * equal to the stored one stops before both.
 */
#include "engine/ui/UIProgressBar.h"

#include <cmath>

#include "engine/ui/UIBasicSprite.h"

namespace qv {

UIProgressBar* UIProgressBar::current = nullptr;

void UIProgressBar::SetValue(float v) {
    v = math::Clamp01(v);
    if (numberOfSteps > 1) {
        // Five steps have four gaps between them, so 0.6 becomes round(2.4) / 4 = 0.5.
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    if (v == value) return;
    value = v;
    ForceUpdate();
    // A handler may set another bar, so the outer bar is put back afterwards. The handlers run
    // from a copy, which lets them change onChange meanwhile.
    UIProgressBar* outer = current;
    current = this;
    const auto handlers = onChange;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
    current = outer;
}

void UIProgressBar::Start() {
    ForceUpdate();
}

void UIProgressBar::ForceUpdate() {
    UIWidget* widget = foregroundWidget.Get();
    if (widget == nullptr) return;
    if (auto* sprite = dynamic_cast<UIBasicSprite*>(widget)) {
        sprite->SetFillDirection(IsHorizontal() ? UIFillDirection::Horizontal : UIFillDirection::Vertical);
        sprite->SetInvertFill(IsInverted());
        sprite->SetFillAmount(value);
        return;
    }
    // The full size is read once, before the first resize; reading it again would shrink an
    // already shortened widget.
    if (!hasFullSize) {
        fullSize = {widget->Width(), widget->Height()};
        hasFullSize = true;
    }
    if (IsHorizontal()) {
        widget->SetWidth(fullSize.x * value);
    } else {
        widget->SetHeight(fullSize.y * value);
    }
}

}  // namespace qv
