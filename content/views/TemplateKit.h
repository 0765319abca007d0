#pragma once
// The pieces the screen and dialog templates are built from: widgets at a
// place with a size and depth, captioned capsule buttons, the common dialog
// frame, and a click bound to a component through a checked handle.
//
//   qv::GameObject* content = nullptr;
//   qv::GameObject* root = DialogFrame(w, "ConfirmDialog", parent, {600, 460}, "", content);
//   auto* dialog = root->AddComponent<ConfirmDialog>();
//   Button(w, "okBtn", content->transform(), BUTTON_START, {0, -150}, {260, 96}, "OK",
//          Call(qv::Ref<ConfirmDialog>(dialog), &ConfirmDialog::OnOKButtonClick), 4);
//
// Templates are laid out for a 3:4 screen of UI_WIDTH x UI_HEIGHT units.
// Dialog frames scale their layout by the root's height / UI_HEIGHT when
// they are built and the dialog scales its "Content" by the width ratio
// (widthRateFull), so a panel takes the same share of the width on every
// phone, as it does at 3:4.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace quelvar::content {

inline constexpr float UI_WIDTH = 768;
inline constexpr float UI_HEIGHT = 1024;

// The root's height in UI units (UI_HEIGHT when the parent is under no root).
float UiHeight(qv::Transform* parent);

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
qv::UILabel* Label(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, float width, float fontSize,
                   std::string text, int depth, qv::Color color = {1, 1, 1, 1});
// A label that shows the localised text of `textId` whenever it is shown.
qv::UILabel* LocalizedLabel(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, float width,
                            float fontSize, const char* textId, int depth, qv::Color color = {1, 1, 1, 1});
// A pressable capsule with a caption; `onClick` runs on every click.
qv::UISprite* Button(qv::World& w, const char* name, qv::Transform& parent, const char* sprite, qv::Vector2 at,
                     qv::Vector2 size, const std::string& caption, std::function<void()> onClick, int depth);
// The same with a localised caption (its label is the button's child "Label").
qv::UISprite* LocalizedButton(qv::World& w, const char* name, qv::Transform& parent, const char* sprite,
                              qv::Vector2 at, qv::Vector2 size, const char* textId, std::function<void()> onClick,
                              int depth);
// The common frame of a dialog: a dim cover taking every touch ("bgCover"),
// the "Content" child holding a "Layout" scaled to the root's height, the
// panel ("bg") and a title label ("Title"). `content` receives the layout.
qv::GameObject* DialogFrame(qv::World& w, const char* name, qv::Transform* parent, qv::Vector2 panel,
                            const std::string& title, qv::GameObject*& content);

template <typename T>
std::function<void()> Call(qv::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) (t->*method)();
    };
}

}  // namespace quelvar::content
