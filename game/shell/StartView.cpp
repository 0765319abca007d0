/*
 * Sets up the start screen and handles its button. Awake uses a stored flag to choose the language
 * once, through LocaleForSystemLanguage; Start fits background, content and title to the screen
 * height and ratio held by GameManager; OnStartClick moves on to ship selection and may put the
 * rating dialog on top.
 */
#include "game/shell/StartView.h"

#include "engine/core/Device.h"
#include "game/base/SoundManager.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GameManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/ViewContainerObject.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

VQLocale StartView::LocaleForSystemLanguage(qv::SystemLanguage language) {
    switch (language) {
        case qv::SystemLanguage::French: return VQLocale::FR;
        case qv::SystemLanguage::Indonesian: return VQLocale::ID;
        case qv::SystemLanguage::Portuguese: return VQLocale::BR;
        case qv::SystemLanguage::Russian: return VQLocale::RU;
        case qv::SystemLanguage::Spanish: return VQLocale::ES;
        case qv::SystemLanguage::Thai: return VQLocale::TH;
        case qv::SystemLanguage::Vietnamese: return VQLocale::VN;
        // Every other system language, English included, gets the US texts.
        default: return VQLocale::US;
    }
}

void StartView::Awake() {
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    // A missing key reads as true, so an empty store counts as a first launch.
    if (!store.GetBool(IS_FIRST_LAUNCH_KEY, true)) return;
    store.SetBool(IS_FIRST_LAUNCH_KEY, false);
    if (DataManager* data = DataManager::instance()) {
        data->SetlanguageID(static_cast<int32_t>(LocaleForSystemLanguage(qv::Device::Language())));
    }
    // Kept at once: a crash before the next save must not ask again.
    store.Flush();
}

void StartView::Start() {
    GameManager* manager = GameManager::instance();
    if (manager == nullptr) return;
    if (qv::UITexture* background = BG.Get()) {
        background->SetDimensions(static_cast<float>(manager->uIScreenHeight) * 0.75f,
                                  static_cast<float>(manager->uIScreenHeight));
    }
    // The content is laid out for a screen DESIGN_HEIGHT units tall.
    if (ViewContainerObject* content = container.Get()) {
        // A height of 1920 gives scale 1, and 2160 gives 1.125; x and y share the factor, so
        // proportions hold.
        const float fit = static_cast<float>(manager->uIScreenHeight) / DESIGN_HEIGHT;
        content->transform().SetLocalScale({fit, fit, 1});
    }
    if (manager->IsS8Ratio()) {
        if (qv::UITexture* title = gameName.Get()) {
            const float s = GameManager::widthRateFull * 1.31f;
            title->transform().SetLocalScale({s, s, s});
        }
    }
}

void StartView::OnStartClick() {
    if (SoundManager* sound = SoundManager::instance()) sound->PlayAudioClick();
    ViewManager::SwitchView(ViewIndex::SelectShipView);
    // Done after the switch call: whatever the stack held is dropped and RankingView is left as
    // its only entry.
    ViewManager::stackView.clear();
    ViewManager::stackView.push_back(ViewIndex::RankingView);
    qv::EncryptedPrefs& store = SecurePrefs::Store();
    // With the defaults, false and 0, a fresh store never brings up the dialog; it takes a
    // completed play and a status of exactly 1.
    if (store.GetBool(IS_PLAY_COMPLETE_KEY, false) && store.GetInt(RATE_STATUS_KEY, 0) == 1) {
        DialogManager::Show(DialogIndex::RateDialog);
    }
}

}  // namespace quelvar
