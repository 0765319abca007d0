#pragma once
// Lets keys and pads work the menus of one UI tree (put it on the UIRoot's
// object, next to the UICamera). The buttons a finger could press now (active,
// enabled, on top under their own centre, so a dialog's cover hides the view
// below it) can take focus; a direction step (GameControls::NavigationStep)
// moves focus to the nearest such button that way, and the first step, with
// nothing focused, focuses the default button. Submit presses the focused
// button, or the default one when none has focus, by a tap at its centre on a
// finger of its own: the press and the click go through the UICamera like a
// finger's, so every handler sees an ordinary touch. The default button is
// the one marked UIDefaultFocus, else the largest. The focused button is
// framed on top of everything.
//
//   frame N    Submit pressed      -> the focus finger goes down at the button's centre (seen in N+1)
//   frame N+1                      -> the finger lifts (seen in N+2: the click)
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace qv {

class GameObject;
class UIRoot;
class UITexture;

// Marks the button Submit presses when nothing has focus (a screen's main action).
class UIDefaultFocus : public Component {};

class UIFocusNavigator : public Component {
public:
    // The finger the taps of Submit use; no real touch gets this high.
    static constexpr int FOCUS_FINGER = 9;
    static constexpr int FRAME_PANEL_DEPTH = 1 << 20;

    Color frameColor{1.0f, 0.84f, 0.3f, 1.0f};
    float frameThickness = 5;  // UI units

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    GameObject* Focused() const { return focused.Get(); }
    void SetFocused(GameObject* button) { focused = button; }
    // What could take focus now, in hierarchy order.
    std::vector<GameObject*> Focusable() const;
    GameObject* DefaultButton() const;

private:
    struct Candidate {
        GameObject* object;
        Rect screen;  // pixels, origin bottom-left
    };
    std::vector<Candidate> Gather() const;
    bool ScreenRect(const GameObject& object, Rect& out) const;
    void Step(Vector2 direction, const std::vector<Candidate>& candidates);
    void ShowFrame(bool visible, const Rect& screen);

    Ref<UIRoot> root;
    Ref<GameObject> focused;
    Ref<GameObject> frame;
    std::array<Ref<UITexture>, 4> bars;
    bool fingerDown = false;
    Vector2 fingerAt;
};

}  // namespace qv
