/*
 * Builds the start screen and registers the builder under its path. The background hangs directly
 * from the root, while the title and the start button are under Content, so scaling Content leaves
 * the background alone. StartView gets pointers to the background, title and button, and the
 * button's click returns to it through a checked handle. Depths rise from the background at 0 to
 * the button's caption at 5.
 */
#include "content/views/StartViewTemplate.h"

#include "content/art/MenuArt.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIFocusNavigator.h"
#include "engine/ui/UI.h"
#include "game/shell/LocalizationIndexes.h"
#include "game/shell/LocalizationUILabel.h"
#include "game/shell/StartView.h"
#include "game/ui/ViewContainerObject.h"

namespace quelvar::content {
namespace {
// The widget type has to be a component with SetDimensions and SetDepth. The typed pointer is
// returned so that the caller can go on to set the texture, sprite or text.
template <typename T>
T* AddWidget(qv::World& w, const char* name, qv::Transform& parent, qv::Vector2 position, qv::Vector2 size,
             int depth) {
    qv::GameObject* object = w.CreateObject(name, &parent);
    object->transform().SetLocalPosition(position);
    T* widget = object->AddComponent<T>();
    widget->SetDimensions(size.x, size.y);
    widget->SetDepth(depth);
    return widget;
}

qv::GameObject* BuildStartView(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("StartView", parent);
    StartView* view = root->AddComponent<StartView>();
    qv::GameObject* content = w.CreateObject("Content", &root->transform());
    content->AddComponent<ViewContainerObject>();

    // The background fills the screen's height itself; the rest is laid out
    // for a 1920-unit-tall screen and scaled to the real one when shown.
    auto* background = AddWidget<qv::UITexture>(w, "BG", root->transform(), {0, 0}, {1440, 1920}, 0);
    background->SetTextureName(START_BACKGROUND);
    view->BG = background;

    auto* title = AddWidget<qv::UITexture>(w, "gameName", content->transform(), {0, 420}, {720, 360}, 2);
    title->SetTextureName(START_TITLE);
    view->gameName = title;
    // As a child of the title picture the name moves with it: its centre lies at 420 - 150 = 270
    // in Content's units. The text is fixed and has no localisation component.
    auto* name = AddWidget<qv::UILabel>(w, "Title", title->transform(), {0, -150}, {900, 160}, 3);
    name->SetFontSize(132);
    name->SetText("QUELVAR");
    name->SetEffect(qv::UILabelEffect::Outline);
    name->SetEffectColor({0.05f, 0.2f, 0.5f, 1});
    name->SetColor({0.85f, 0.97f, 1, 1});

    // On the 1920-unit layout the lower edge is at -960. This button reaches down to -520 - 90 =
    // -610, which leaves 350 units below it.
    auto* button = AddWidget<qv::UISprite>(w, "startBtn", content->transform(), {0, -520}, {540, 180}, 4);
    button->SetSpriteName(BUTTON_START);
    button->gameObject().AddComponent<qv::UIBoxCollider>();
    auto* clicker = button->gameObject().AddComponent<qv::UIButton>();
    button->gameObject().AddComponent<qv::UIDefaultFocus>();  // Space / Enter / A starts
    clicker->SetNormalSprite(BUTTON_START);
    // The handler captures a handle instead of the raw view pointer, so a click after the view is
    // destroyed finds null and is ignored.
    qv::Ref<StartView> viewRef = view;
    clicker->onClick.push_back([viewRef] {
        if (StartView* v = viewRef.Get()) v->OnStartClick();
    });
    view->startBtn = button;
    auto* caption = AddWidget<qv::UILabel>(w, "Label", button->transform(), {0, 6}, {500, 120}, 5);
    caption->SetFontSize(72);
    caption->SetColor({1, 1, 1, 1});
    caption->SetEffect(qv::UILabelEffect::Shadow);
    caption->SetEffectColor({0.4f, 0.12f, 0, 0.8f});
    // No text is set on this label; the localisation component fills it in from the id.
    caption->gameObject().AddComponent<LocalizationUILabel>()->id = LocalizationIndexes::START;
    return root;
}
}  // namespace

void RegisterStartViewTemplate() { qv::Resources::RegisterTemplate("View/StartView", BuildStartView); }

}  // namespace quelvar::content
