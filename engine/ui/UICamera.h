#pragma once
// Turns the frame's touches into UI events for the tree of its UIRoot (the
// root on or above the camera's object). Per finger: a press goes to the
// collider on top under it; that object keeps the finger until release, even
// if it moves away, and gets the drags and the release. A click follows the
// release only when the finger is still over the pressed object and has not
// travelled further than clickThreshold. Only the first finger (the one that
// touched while no other was down) drags; drags start once it has moved
// dragThreshold pixels, the first drag carrying the whole way so far.
// Events are sent in the frame's input phase (UIEventSystem), before any
// Update, so what a component sees of this frame's touches does not depend
// on whether it was created before or after the camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace qv {

class GameObject;
class UIRoot;

struct UITouchInfo {
    int fingerId = 0;
    Vector2 position;    // screen pixels
    Vector2 delta;       // this frame
    Vector2 totalDelta;  // since the press
    Vector2 pressPosition;
    Ref<GameObject> pressed;
    bool primary = false;  // the finger that drags
    bool dragStarted = false;
    bool clickable = true;
};

class UICamera : public Component {
public:
    float dragThreshold = 8;    // pixels
    float clickThreshold = 40;  // pixels

    void Awake() override;
    void OnEnable() override;
    // Turns this frame's touches into events; the UIEventSystem calls it in
    // the input phase.
    void SendEvents();

    UIRoot* Root() const;
    GameObject* Raycast(Vector2 screenPixels) const;
    Vector2 ScreenToLocal(Vector2 screenPixels) const;
    Vector3 ScreenToWorld(Vector2 screenPixels) const;

    bool IsPressed(const GameObject& object) const;
    GameObject* SelectedObject() const { return selected.Get(); }
    void SetSelectedObject(GameObject* object);
    // A wheel or two-finger scroll at a screen point (backends call this).
    void Scroll(Vector2 screenPixels, float delta);

    // While an event is being sent: the camera and the finger behind it.
    static UICamera* Current();
    static const UITouchInfo* CurrentTouch();
    // The finger id of the current touch, -1 when none.
    static int CurrentTouchId();

protected:
    void EngineOnDisable() override;

private:
    template <typename Fn>
    void Notify(GameObject* target, const UITouchInfo* touch, Fn&& call);
    UITouchInfo* Find(int fingerId);
    void Press(const Touch& touch);
    void Move(UITouchInfo& info, const Touch& touch);
    void Release(UITouchInfo& info, bool canClick);

    Ref<UIRoot> root;
    Ref<GameObject> selected;
    std::vector<UITouchInfo> touches;
};

}  // namespace qv
