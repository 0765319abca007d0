/*
 * Builds the settings screen: three switches, a grid of language buttons, a row of promotion icons
 * and a support line, laid out on one panel. SettingView is created first and is then given the
 * widgets it has to reach later. Clicks go to its methods through a checked handle, so they do
 * nothing once the view is gone. The language buttons differ from the rest in passing their own
 * object along, because one method serves the whole grid.
 */
#include "content/views/SettingViewTemplate.h"

#include <array>

#include "content/art/SelectScreensArt.h"
#include "content/views/ScreenWidgets.h"
#include "engine/resources/Resources.h"
#include "game/screens/SettingView.h"
#include "game/ui/ViewContainerObject.h"

namespace quelvar::content {
namespace {
using namespace screen_widgets;

// The name becomes the button object's name, so changing it changes what the view reads on a
// click. The caption is set as plain text with no text id, so it stays the same whatever language
// is chosen.
struct LanguageButton {
    const char* name;  // a VQLocale name: the screen reads the language from it
    const char* caption;
};

// Each language written in itself, so a player can find their own.
constexpr std::array<LanguageButton, 8> LANGUAGES = {{
    {"US", "English"},
    {"ID", "Bahasa"},
    {"BR", "Português"},
    {"ES", "Español"},
    {"TH", "ไทย"},
    {"FR", "Français"},
    {"RU", "Русский"},
    {"VN", "Tiếng Việt"},
}};

constexpr qv::Color CAPTION = {0.85f, 0.93f, 1, 1};
constexpr qv::Color TITLE = {1.0f, 0.85f, 0.45f, 1};

// A caption on the left and a switch on the right; returns the switch.
qv::UISprite* SwitchRow(qv::World& w, qv::Transform& parent, const char* name, const char* textId, float y) {
    // The caption covers x from -280 to 80 and the switch from 136 to 264, so they stay apart and
    // inside the 660-unit panel. The caption's object takes the bare name and the switch adds a
    // suffix, which keeps the two siblings distinct.
    qv::UILabel* caption = Label(w, name, parent, {-100, y}, {360, 50}, 32, "", 3, CAPTION, textId);
    caption->SetAlignment(qv::UITextAlignment::Left);
    const std::string switchName = std::string(name) + "Switch";
    return Sprite(w, switchName.c_str(), parent, SWITCH_ON, {200, y}, {128, 60}, 3);
}

qv::GameObject* BuildSettingView(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("SettingView", parent);
    auto* view = root->AddComponent<SettingView>();
    qv::GameObject* content = w.CreateObject("Content", &root->transform());
    content->AddComponent<ViewContainerObject>();
    // Content is scaled by the screen's width ratio when shown; its layout by the design scale.
    qv::GameObject* layout = w.CreateObject("Layout", &content->transform());
    layout->transform().SetLocalScale(qv::Vector3::One() * DesignScale(parent) * TallScreenScale());
    qv::Transform& c = layout->transform();
    qv::Ref<SettingView> viewRef = view;

    view->bg = Texture(w, "bg", c, SETTINGS_PANEL, {0, 0}, {660, 1000}, 1);
    Label(w, "Title", c, {0, 440}, {500, 64}, 48, "", 3, TITLE, "SETTINGS_TITLE");
    qv::UISprite* exit = Sprite(w, "exitBtn", c, BUTTON_EXIT, {280, 440}, {80, 80}, 4);
    MakeButton(*exit, BUTTON_EXIT, Call(viewRef, &SettingView::OnClickExit));
    view->exitBtn = exit;

    qv::UISprite* music = SwitchRow(w, c, "Music", "SETTINGS_MUSIC", 340);
    // The view keeps both the sprite and the button of this switch, and does the same for the
    // sound effects below.
    view->bGMBtn = music;
    view->btnBGM = MakeButton(*music, SWITCH_ON, Call(viewRef, &SettingView::OnClickBGM));
    qv::UISprite* sound = SwitchRow(w, c, "Sound", "SETTINGS_SOUND", 250);
    view->SFBtn = sound;
    view->btnSound = MakeButton(*sound, SWITCH_ON, Call(viewRef, &SettingView::OnClickSF));
    qv::UISprite* social = SwitchRow(w, c, "Facebook", "LOGIN_FACEBOOK", 160);
    view->FBBtn = MakeButton(*social, SWITCH_OFF, Call(viewRef, &SettingView::OnFBButtonClick));
    // SwitchRow draws the switch as on. This row starts as off, so the off picture goes both to
    // the button's normal sprite and to the sprite itself.
    social->SetSpriteName(SWITCH_OFF);

    Label(w, "LanguageTitle", c, {0, 70}, {560, 50}, 34, "", 3, TITLE, "SETTINGS_LANGUAGE");
    qv::GameObject* languages = w.CreateObject("Languages", &c);
    languages->transform().SetLocalPosition({0, -30, 0});
    for (std::size_t i = 0; i < LANGUAGES.size(); ++i) {
        // Four buttons to a row: i = 5 gives x = -240 + 160 = -80 and y = -45. Buttons of 150 by
        // 70 leave gaps of 10 across and 20 down. A ninth language would need a third row, since y
        // knows just two values.
        const float x = -240.0f + 160.0f * static_cast<float>(i % 4);
        const float y = i < 4 ? 45.0f : -45.0f;
        qv::UISprite* button =
            Sprite(w, LANGUAGES[i].name, languages->transform(), BUTTON_LANGUAGE, {x, y}, {150, 70}, 3);
        // Call binds methods without arguments, so this handler is written out. The handle is
        // declared inside the loop and captured by value, which gives each button's handler its
        // own object.
        qv::Ref<qv::GameObject> self = &button->gameObject();
        MakeButton(*button, BUTTON_LANGUAGE, [viewRef, self] {
            if (SettingView* v = viewRef.Get()) v->OnLanguagueButtonClick(self.Get());
        });
        qv::UILabel* caption = Label(w, "Label", button->transform(), {0, 2}, {140, 40}, 24, LANGUAGES[i].caption, 4);
        caption->SetOverflow(qv::UILabelOverflow::ResizeFreely);
    }
    // The marker shares the buttons' parent, so a button's local position can be used for it
    // unchanged. It starts on the first button, extends 7 units past it on each side, and its
    // depth of 5 puts it above the button and caption.
    qv::UISprite* marker = Sprite(w, "selectTransform", languages->transform(), LANGUAGE_MARKER, {-240, 45}, {164, 84}, 5);
    view->selectTransform = &marker->transform();

    Label(w, "MoreGames", c, {0, -175}, {560, 50}, 30, "", 3, TITLE, "SETTINGS_MORE_GAMES");
    // The first string serves as both the object's name and the key for its icon, so the two
    // change together.
    const std::array<std::pair<const char*, void (SettingView::*)()>, 3> promos = {{
        {"Lumenix", &SettingView::OnLumenixButtonClick},
        {"Halvane", &SettingView::OnHalvaneButtonClick},
        {"ZorbitGame", &SettingView::OnZorbitGameButtonClick},
    }};
    for (std::size_t i = 0; i < promos.size(); ++i) {
        const std::string icon = PromoIcon(promos[i].first);
        qv::UITexture* button = Texture(w, promos[i].first, c, icon, {-160.0f + 160.0f * static_cast<float>(i), -270},
                                        {112, 112}, 3);
        // These are textures, not sprites, so the empty name leaves the button without a normal
        // sprite.
        MakeButton(*button, "", Call(viewRef, promos[i].second));
    }
    // This label has neither text nor a text id here; it stays blank until something sets it
    // through the view's pointer.
    qv::UILabel* support = Label(w, "supportID", c, {0, -400}, {560, 40}, 26, "", 3, {0.7f, 0.8f, 0.95f, 1});
    view->supportID = support;
    return root;
}
}  // namespace

void RegisterSettingViewTemplate() { qv::Resources::RegisterTemplate("View/SettingView", BuildSettingView); }

}  // namespace quelvar::content
