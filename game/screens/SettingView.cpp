/*
 * Shows the player's settings and applies each change as it is tapped. Setup redraws the switches,
 * the sign-in state, the support number and the language marker from the managers' current values,
 * since the same instance is shown again and again. Click handlers write to GameManager or
 * LocalizationManager and then update the affected widgets. While the screen is enabled, a
 * language change also rewrites the support line through a subscription that OnDisable ends.
 */
#include "game/screens/SettingView.h"

#include <cstdint>
#include <string>

#include "engine/core/ApplicationControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/base/EnumNames.h"
#include "game/base/Settings.h"
#include "game/profile/DataManager.h"
#include "game/screens/MenuShellBridge.h"
#include "game/screens/ScreenSounds.h"
#include "game/shell/GameManager.h"
#include "game/shell/LocalizationManager.h"
#include "game/tables/VQLocale.h"
#include "game/ui/QKUtilExtension.h"
#include "game/ui/UiSeams.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

namespace {
// Read in both directions: a pressed button's object name gives the locale, and the stored locale
// gives the name of the button to mark. The names must therefore match the button objects in the
// layout, and a new language needs an entry here and a larger count.
inline constexpr EnumNames<VQLocale, 8> LOCALE_NAMES{{{
    {VQLocale::US, "US"},
    {VQLocale::ID, "ID"},
    {VQLocale::BR, "BR"},
    {VQLocale::ES, "ES"},
    {VQLocale::TH, "TH"},
    {VQLocale::FR, "FR"},
    {VQLocale::RU, "RU"},
    {VQLocale::VN, "VN"},
}}};

// The social network arrives with its own integration; until then nobody is signed in.
bool SocialLoggedIn() { return false; }
}  // namespace

int64_t SettingView::SupportNumber(int64_t uuid) {
    int64_t offset = 0;
    try {
        // stoll throws both for text without a leading number and for a value beyond 64 bits;
        // either way the offset stays 0 and the plain uuid is shown.
        offset = std::stoll(Settings::Get("supportNumberOffset"));
    } catch (const std::exception&) {
        qv::Log::Error("[SettingView] The supportNumberOffset setting is not a number");
    }
    // A sum can overflow only when both terms have the same sign, so the offset's sign tells which
    // limit to return. Normally uuid 1000 with offset 500 gives 1500.
    int64_t number = 0;
    // An offset near the 64-bit limit must not wrap a number round to a negative one.
    if (__builtin_add_overflow(uuid, offset, &number)) return offset > 0 ? INT64_MAX : INT64_MIN;
    return number;
}

void SettingView::Awake() {
    if (ViewContainerObject* content = container.Get()) UiSeams::ScaleByWidthRate(content->transform());
}

void SettingView::Setup(std::shared_ptr<ViewParams> viewParams) {
    View::Setup(std::move(viewParams));
    // Pooled: each showing reads the switches, the account and the language afresh.
    if (ViewContainerObject* content = container.Get()) UiSeams::ScaleByWidthRate(content->transform());
    ShowSwitches();
    UpdateFBStatus();
    WriteSupportID();
    PlaceMarker();
}

void SettingView::OnEnable() {
    UpdateFBStatus();
    // The token is kept so that OnDisable can remove this very subscription; without that pairing,
    // each showing would add another callback that holds this.
    languageToken = LocalizationManager::instance()->languageChanged.Subscribe([this] { WriteSupportID(); });
}

void SettingView::OnDisable() { LocalizationManager::instance()->languageChanged.Unsubscribe(languageToken); }

// The picture and the button's normal state get the same name, so the two cannot disagree about
// the switch. Either may be null.
void SettingView::ShowSwitch(qv::UISprite* sprite, qv::UIButton* button, bool on) {
    const char* name = on ? SPRITE_ON : SPRITE_OFF;
    if (sprite != nullptr) sprite->SetSpriteName(name);
    if (button != nullptr) button->SetNormalSprite(name);
}

void SettingView::ShowSwitches() {
    GameManager* manager = GameManager::FindInstance();
    if (manager == nullptr) return;
    ShowSwitch(SFBtn.Get(), btnSound.Get(), manager->isSound() == 1);
    ShowSwitch(bGMBtn.Get(), btnBGM.Get(), manager->isBGM() == 1);
}

// This switch has no sprite field of its own, so its picture is reached through the button's tween
// target.
void SettingView::UpdateFBStatus() {
    qv::UIButton* button = FBBtn.Get();
    if (button == nullptr) return;
    const bool on = SocialLoggedIn();
    if (qv::GameObject* target = button->TweenTarget()) {
        if (auto* sprite = target->GetComponent<qv::UISprite>()) sprite->SetSpriteName(on ? SPRITE_ON : SPRITE_OFF);
    }
    button->SetNormalSprite(on ? SPRITE_ON : SPRITE_OFF);
}

// The line is put together here from a localised format and the account's number, so it has to be
// rebuilt whenever the language changes.
void SettingView::WriteSupportID() {
    qv::UILabel* label = supportID.Get();
    DataManager* data = DataManager::FindInstance();
    if (label == nullptr || data == nullptr) return;
    std::string format = LocalizationManager::instance()->GetString("SUPPORT_ID_FORMAT");
    if (format.empty()) format = "ID: {0}";
    const std::string number = QKUtilExtension::FormatID(SupportNumber(data->playerData.uuid));
    const std::size_t at = format.find("{0}");
    // The three characters of the placeholder are replaced by the number: "ID: {0}" is cut at
    // position 4. A translation without the placeholder gets the number at its end.
    label->SetText(at == std::string::npos ? format + number : format.replace(at, 3, number));
}

// The language buttons are looked up by name among the marker's siblings. Sharing one parent is
// what allows a local position to be copied straight across. An unknown locale or absent button
// leaves the marker where it is.
void SettingView::PlaceMarker() {
    qv::Transform* marker = selectTransform.Get();
    DataManager* data = DataManager::FindInstance();
    if (marker == nullptr || data == nullptr || marker->Parent() == nullptr) return;
    const auto name = LOCALE_NAMES.NameOf(static_cast<VQLocale>(static_cast<int32_t>(data->languageID())));
    if (!name) return;
    if (qv::Transform* button = marker->Parent()->Find(*name)) marker->SetLocalPosition(button->LocalPosition());
}

void SettingView::WalkedIn() {
    screen_sounds::PlaySwitchView();
    View::WalkedIn();
}

bool SettingView::PreWalkOut() {
    MenuShellBridge::EnableSettingButton();
    return View::PreWalkOut();
}

void SettingView::OnClickExit() {
    screen_sounds::PlayClick();
    ViewManager::SwitchPrevious(nullptr, nullptr);
}

void SettingView::OnClickBGM() {
    screen_sounds::PlayClick();
    GameManager* manager = GameManager::FindInstance();
    if (manager == nullptr) return;
    // A value of 1 means on; any other value counts as off and is switched to 1.
    manager->SetisBGM(manager->isBGM() == 1 ? 0 : 1);
    // The value is read back from the manager, so the switch shows what was stored.
    ShowSwitch(bGMBtn.Get(), btnBGM.Get(), manager->isBGM() == 1);
}

void SettingView::OnClickSF() {
    screen_sounds::PlayClick();
    GameManager* manager = GameManager::FindInstance();
    if (manager == nullptr) return;
    manager->SetisSound(manager->isSound() == 1 ? 0 : 1);
    // Same toggle and read-back as for the music, on the sound pair of widgets.
    ShowSwitch(SFBtn.Get(), btnSound.Get(), manager->isSound() == 1);
}

void SettingView::OnFBButtonClick() {
    screen_sounds::PlayClick();
    // The sign-in workflow comes with the social integration; the switch stays off meanwhile.
    qv::Log::Message("[SettingView] Social sign-in is not available in this build");
    UpdateFBStatus();
}

void SettingView::OnLanguagueButtonClick(qv::GameObject* language) {
    if (language == nullptr) return;
    // The name is checked before anything changes, so an unknown button moves no marker and sets
    // no language.
    const auto locale = LOCALE_NAMES.ValueOf(language->Name());
    if (!locale) {
        qv::Log::Error("[SettingView] No language named " + language->Name());
        return;
    }
    if (qv::Transform* marker = selectTransform.Get()) marker->SetLocalPosition(language->transform().LocalPosition());
    LocalizationManager::instance()->SetLanguage(static_cast<int32_t>(*locale));
}

// Takes the name of a setting, not an address; the address is looked up at each tap, and a failure
// to open it is only logged.
void SettingView::OpenStorePage(const char* urlSetting) {
    const std::string& url = Settings::Get(urlSetting);
    if (!qv::ApplicationControl::OpenURL(url)) qv::Log::Error("[SettingView] Could not open " + url);
}

void SettingView::OnLumenixButtonClick() { OpenStorePage("lumenixStoreUrl"); }
void SettingView::OnHalvaneButtonClick() { OpenStorePage("halvaneStoreUrl"); }
void SettingView::OnZorbitGameButtonClick() { OpenStorePage("zorbitGameStoreUrl"); }

}  // namespace quelvar
