#pragma once
// Small builders the menu screen templates share: a widget placed under a
// parent, a label (optionally localised by text id), a pressable sprite.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace quelvar::content::screen_widgets {

template <typename T>
T* Widget(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, qv::Vector2 size, int depth) {
    qv::GameObject* object = w.CreateObject(name, &parent);
    object->transform().SetLocalPosition(at);
    T* widget = object->AddComponent<T>();
    widget->SetDimensions(size.x, size.y);
    widget->SetDepth(depth);
    return widget;
}

qv::UISprite* Sprite(qv::World& w, const char* name, qv::Transform& parent, const char* sprite, qv::Vector2 at,
                     qv::Vector2 size, int depth);
qv::UITexture* Texture(qv::World& w, const char* name, qv::Transform& parent, const std::string& texture,
                       qv::Vector2 at, qv::Vector2 size, int depth);
// A label with a soft shadow; `textId` non-empty makes it localised (its text
// then follows the player's language).
qv::UILabel* Label(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, qv::Vector2 size,
                   float fontSize, const std::string& text, int depth, qv::Color color = {1, 1, 1, 1},
                   const std::string& textId = {});
// Makes a widget's object pressable: a collider fitting it and a button
// whose normal sprite is `sprite` (empty: a texture or plain widget).
qv::UIButton* MakeButton(qv::UIWidget& widget, const std::string& sprite, std::function<void()> onClick);

// Templates are drawn for an interface 768 units wide; this is the factor to
// the UI root's real width (the root above `parent`), so a layout keeps its
// share of the screen's width.
float DesignScale(const qv::Transform* parent);
// Screens taller than 9:16 shrink their panels by the width ratio, as the
// screens ask; this gives them back the size they have at 9:16 (1 up to 9:16).
float TallScreenScale();

// A click handler calling `method` on the target while it exists.
template <typename T>
std::function<void()> Call(qv::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) (t->*method)();
    };
}

}  // namespace quelvar::content::screen_widgets
