#include "engine/ui/UIComponentKind.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace qv {
namespace {
struct KnownType {
    const std::type_info* type;
    UIComponentKind kind;
};
}  // namespace

UIComponentKind UIComponentKind::Of(const Component& component) {
    // A program has a few dozen component types; a short list searched from
    // the most recent hit beats hashing. Per thread, so that worlds on other
    // threads never share it.
    thread_local std::vector<KnownType> known;
    const std::type_info* type = &typeid(component);
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (known[i].type != type) continue;
        if (i > 0) std::swap(known[i], known[i - 1]);  // frequent types drift to the front
        return known[i > 0 ? i - 1 : 0].kind;
    }
    const UIComponentKind kind{dynamic_cast<const UIWidget*>(&component) != nullptr,
                               dynamic_cast<const UIPanel*>(&component) != nullptr};
    known.push_back({type, kind});
    return kind;
}

// Both derive from Component alone, so once the kind is known the downcast needs no runtime check.
UIWidget* FirstUIWidget(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (UIComponentKind::Of(*component).widget) return static_cast<UIWidget*>(component.get());
    }
    return nullptr;
}

UIPanel* FirstUIPanel(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (UIComponentKind::Of(*component).panel) return static_cast<UIPanel*>(component.get());
    }
    return nullptr;
}

}  // namespace qv
