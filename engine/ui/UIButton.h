#pragma once
// A clickable widget. It shows its state on a tween target (its own object
// unless set): the target's widget takes the state's colour, fading over
// `duration` seconds of unscaled time (a value tween owned by the target, so
// cancelling the target's tweens stops it), and the target's sprite the state's
// sprite (an empty state sprite shows the normal one). A disabled button
// turns its collider off, so touches fall through to what lies below.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UIEventHandler.h"

namespace qv {

class GameObject;
class UIWidget;

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

class UIButton : public Component, public UIEventHandler {
public:
    // Run in order on every click while enabled; `current` is the button.
    std::vector<std::function<void()>> onClick;
    static UIButton* current;

    Color hover{225.0f / 255, 200.0f / 255, 150.0f / 255, 1};
    Color pressed{183.0f / 255, 163.0f / 255, 123.0f / 255, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};
    float duration = 0.2f;

    GameObject* TweenTarget() const;
    void SetTweenTarget(GameObject* target);
    // The colour of the normal state; taken from the target's widget when the
    // button first needs it, unless set.
    Color DefaultColor() const;
    void SetDefaultColor(Color value);

    const std::string& NormalSprite() const { return normalSprite; }
    void SetNormalSprite(std::string name);
    void SetHoverSprite(std::string name) { hoverSprite = std::move(name); }
    void SetPressedSprite(std::string name) { pressedSprite = std::move(name); }
    void SetDisabledSprite(std::string name) { disabledSprite = std::move(name); }

    bool IsEnabled() const { return isEnabled && Enabled(); }
    void SetIsEnabled(bool value);

    UIButtonState State() const { return state; }
    void SetState(UIButtonState value, bool immediate);

    void Start() override;
    void OnPress(bool isPressed) override;
    void OnClick() override;

private:
    UIWidget* TargetWidget() const;
    void ApplySprite();
    Color StateColor(UIButtonState s) const;

    Ref<GameObject> tweenTarget;
    bool hasTweenTarget = false;
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    Color defaultColor;
    bool hasDefaultColor = false;
    bool isEnabled = true;
    UIButtonState state = UIButtonState::Normal;
    TweenHandle fade;
};

}  // namespace qv
