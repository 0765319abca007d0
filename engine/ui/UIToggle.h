#pragma once
// An on/off switch. Toggles sharing a group number (not 0) act as one
// choice: turning one on turns the others off, and the one that is on cannot
// be turned off (by a click or by code) unless optionCanBeNone is set, so a
// group that has one on keeps exactly one on. Only enabled toggles on
// active objects take part in their group.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventHandler.h"

namespace qv {

class UIWidget;

class UIToggle : public Component, public UIEventHandler {
public:
    int group = 0;
    bool optionCanBeNone = false;
    // Shown (alpha 1) while on, hidden (alpha 0) while off.
    Ref<UIWidget> activeSprite;
    // Run after every change of value; `current` is the toggle.
    std::vector<std::function<void()>> onChange;
    static UIToggle* current;

    bool Value() const { return value; }
    // False when the change was refused (the last one on in its group).
    bool SetValue(bool on);

    // The toggle of a group that is on, nullptr when none is.
    static UIToggle* GetActiveToggle(int group);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnClick() override;

private:
    void Apply(bool on);
    bool value = false;
};

}  // namespace qv
