/*
 * Provides the shared pieces for dialogs and screens: sprites, labels, captioned buttons and the
 * common dialog frame. The simpler builders feed the larger ones: LocalizedButton extends Button,
 * and DialogFrame is put together from Sprite and Label. A dialog template calls DialogFrame
 * first, adds its component to the returned root and places its widgets in the layout handed back
 * through the reference.
 */
#include "content/views/TemplateKit.h"

#include <algorithm>

#include "content/art/BattleUiArt.h"
#include "content/art/MenuArt.h"
#include "game/shell/LocalizationUILabel.h"

namespace quelvar::content {

float UiHeight(qv::Transform* parent) {
    const qv::UIRoot* root = parent != nullptr ? qv::UIRoot::Find(parent->gameObject()) : nullptr;
    return root != nullptr ? static_cast<float>(root->ManualHeight()) : UI_HEIGHT;
}

qv::UISprite* Sprite(qv::World& w, const char* name, qv::Transform& parent, const char* sprite, qv::Vector2 at,
                     qv::Vector2 size, int depth) {
    auto* s = Widget<qv::UISprite>(w, name, parent, at, size, depth);
    s->SetSpriteName(sprite);
    return s;
}

qv::UILabel* Label(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, float width, float fontSize,
                   std::string text, int depth, qv::Color color) {
    // The box height follows from the font size: 52 gives 78 units, enough for one line with some
    // room around it.
    auto* label = Widget<qv::UILabel>(w, name, parent, at, {width, fontSize * 1.5f}, depth);
    label->SetFontSize(fontSize);
    label->SetText(std::move(text));
    label->SetColor(color);
    label->SetEffect(qv::UILabelEffect::Shadow);
    label->SetEffectColor({0, 0, 0.1f, 0.7f});
    return label;
}

qv::UILabel* LocalizedLabel(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 at, float width,
                            float fontSize, const char* textId, int depth, qv::Color color) {
    qv::UILabel* label = Label(w, name, parent, at, width, fontSize, "", depth, color);
    label->gameObject().AddComponent<LocalizationUILabel>()->id = textId;
    return label;
}

qv::UISprite* Button(qv::World& w, const char* name, qv::Transform& parent, const char* sprite, qv::Vector2 at,
                     qv::Vector2 size, const std::string& caption, std::function<void()> onClick, int depth) {
    qv::UISprite* s = Sprite(w, name, parent, sprite, at, size, depth);
    s->gameObject().AddComponent<qv::UIBoxCollider>();
    auto* button = s->gameObject().AddComponent<qv::UIButton>();
    button->SetNormalSprite(sprite);
    button->onClick.push_back(std::move(onClick));
    // Long captions get a smaller font so that they stay on one line.
    const float font = std::min(size.y * 0.42f, (size.x - 40) * 1.9f / static_cast<float>(std::max<std::size_t>(caption.size(), 1)));
    // A 260 by 96 button gives "OK" the height limit, 96 * 0.42 = 40.32. A caption of 20 bytes
    // gets 220 * 1.9 / 20 = 20.9 instead. The size counts bytes, so accented or non-Latin UTF-8
    // text shrinks sooner than its letter count suggests. The minimum of 1 prevents a division by
    // zero for an empty caption, which gets no label.
    if (!caption.empty()) Label(w, "Label", s->transform(), {0, 4}, size.x - 20, font, caption, depth + 1);
    return s;
}

qv::UISprite* LocalizedButton(qv::World& w, const char* name, qv::Transform& parent, const char* sprite,
                              qv::Vector2 at, qv::Vector2 size, const char* textId, std::function<void()> onClick,
                              int depth) {
    // The empty caption keeps Button from adding its own "Label", so the localised one below is
    // the single child of that name. The text's length is not known here, so its font depends on
    // the height alone.
    qv::UISprite* s = Button(w, name, parent, sprite, at, size, "", std::move(onClick), depth);
    LocalizedLabel(w, "Label", s->transform(), {0, 4}, size.x - 24, size.y * 0.4f, textId, depth + 1);
    return s;
}

qv::GameObject* DialogFrame(qv::World& w, const char* name, qv::Transform* parent, qv::Vector2 panel,
                            const std::string& title, qv::GameObject*& content) {
    qv::GameObject* root = w.CreateObject(name, parent);
    // The dialog has a panel of its own, so its widgets' small depths count within it. The panel's
    // depth of 50 places it above panels with lower depths, such as the ship screen's at 1 and 2.
    root->AddComponent<qv::UIPanel>()->SetDepth(50);
    // The cover is a child of the root, not of Content, so neither the width ratio nor the layout
    // scale shrinks it. Its 2304 by 4000 units reach well past the 768 by 1024 layout.
    auto* cover = Sprite(w, "bgCover", root->transform(), BATTLE_DIM, {0, 0}, {UI_WIDTH * 3, 4000}, 0);
    cover->gameObject().AddComponent<qv::UIBoxCollider>();
    qv::GameObject* container = w.CreateObject("Content", &root->transform());
    // Whatever the caller's pointer held before is overwritten here. A root 1536 units tall gives
    // the layout a scale of 1536 / 1024 = 1.5.
    content = w.CreateObject("Layout", &container->transform());
    // Drawn in units of a 1024-unit-tall screen; the dialog scales its
    // "Content" by the width ratio, so the panel keeps its share of the width.
    content->transform().SetLocalScale(qv::Vector3::One() * (UiHeight(parent) / UI_HEIGHT));
    Sprite(w, "bg", content->transform(), PANEL_FRAME, {0, 0}, panel, 1);
    // The title hangs 60 units below the panel's top edge: a panel 460 tall puts it at 230 - 60 =
    // 170. The label is created even when the title is empty.
    Label(w, "Title", content->transform(), {0, panel.y * 0.5f - 60}, panel.x - 40, 52, title, 3,
          {1.0f, 0.85f, 0.45f, 1});
    return root;
}

}  // namespace quelvar::content
