/*
 * Builds positioned sprites, textures, labels and buttons for the screen layouts, and works out
 * the two factors by which those layouts are scaled. The widget builders go through the Widget
 * template, which creates, places and sizes the object, and then set what is specific to their
 * kind. MakeButton comes after them, because its collider is fitted to a widget that must already
 * have its size.
 */
#include "content/views/ScreenWidgets.h"

#include <algorithm>

#include "game/base/BattleHost.h"
#include "game/shell/LocalizationUILabel.h"

namespace quelvar::content::screen_widgets {

// A root 1152 units wide gives 1152 / 768 = 1.5. With no parent, or no root above it, the layout
// keeps its drawn size.
float DesignScale(const qv::Transform* parent) {
    constexpr float DESIGN_WIDTH = 768;
    const qv::UIRoot* root = parent != nullptr ? qv::UIRoot::Find(parent->gameObject()) : nullptr;
    return root != nullptr ? static_cast<float>(root->ManualWidth()) / DESIGN_WIDTH : 1.0f;
}

float TallScreenScale() {
    constexpr float WIDTH_RATE_AT_9_16 = 0.75f;
    const float rate = BattleHost::widthRateFull;
    // A ratio of 0.6 gives 0.75 / 0.6 = 1.25, while 0.75 or more gives 1. Zero or less also gives
    // 1, which avoids the division.
    return rate > 0 ? std::max(1.0f, WIDTH_RATE_AT_9_16 / rate) : 1.0f;
}

qv::UISprite* Sprite(qv::World& w, const char* name, qv::Transform& parent, const char* sprite, qv::Vector2 at,
                     qv::Vector2 size, int depth) {
    auto* s = Widget<qv::UISprite>(w, name, parent, at, size, depth);
    s->SetSpriteName(sprite);
    return s;
}

qv::UITexture* Texture(qv::World& w, const char* name, qv::Transform& parent, const std::string& texture,
                       qv::Vector2 at, qv::Vector2 size, int depth) {
    auto* t = Widget<qv::UITexture>(w, name, parent, at, size, depth);
    t->SetTextureName(texture);
    return t;
}

qv::UILabel* Label(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, qv::Vector2 size,
                   float fontSize, const std::string& text, int depth, qv::Color color, const std::string& textId) {
    auto* label = Widget<qv::UILabel>(w, name, parent, at, size, depth);
    label->SetFontSize(fontSize);
    label->SetText(text);
    label->SetColor(color);
    label->SetEffect(qv::UILabelEffect::Shadow);
    label->SetEffectColor({0, 0, 0.1f, 0.7f});
    if (!textId.empty()) label->gameObject().AddComponent<LocalizationUILabel>()->id = textId;
    return label;
}

qv::UIButton* MakeButton(qv::UIWidget& widget, const std::string& sprite, std::function<void()> onClick) {
    widget.gameObject().AddComponent<qv::UIBoxCollider>()->FitWidget();
    auto* button = widget.gameObject().AddComponent<qv::UIButton>();
    if (!sprite.empty()) button->SetNormalSprite(sprite);
    button->onClick.push_back(std::move(onClick));
    return button;
}

}  // namespace quelvar::content::screen_widgets
