#pragma once
// Hooks for objects that have no script of their own:
//   UIEventListener::Get(*button).onClick = [](GameObject& go) { ... };
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/UIEventHandler.h"

namespace qv {

class GameObject;

class UIEventListener : public Component, public UIEventHandler {
public:
    std::function<void(GameObject&)> onClick;
    std::function<void(GameObject&, bool)> onPress;
    std::function<void(GameObject&)> onDragStart;
    std::function<void(GameObject&, Vector2)> onDrag;
    std::function<void(GameObject&)> onDragEnd;
    std::function<void(GameObject&, float)> onScroll;
    std::function<void(GameObject&, bool)> onSelect;

    // The object's listener, added when it has none.
    static UIEventListener* Get(GameObject& object);

    void OnPress(bool pressed) override;
    void OnClick() override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;
    void OnScroll(float delta) override;
    void OnSelect(bool selected) override;
};

}  // namespace qv
