#pragma once
// Whether a component is a widget or a panel, without a dynamic_cast per
// component: a tree walk that meets every component of a busy screen each
// frame asks the cast once per dynamic type and remembers the answer.
#include "engine/core/Component.h"

namespace qv {

class UIPanel;
class UIWidget;

struct UIComponentKind {
    bool widget = false;
    bool panel = false;

    static UIComponentKind Of(const Component& component);
};

class GameObject;

// The first widget / panel on an object (what GetComponent finds), or nullptr.
UIWidget* FirstUIWidget(const GameObject& object);
UIPanel* FirstUIPanel(const GameObject& object);

}  // namespace qv
