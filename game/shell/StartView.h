#pragma once
// The start screen: the title over the menu background and the start
// button. On the very first launch it picks the player's language from the
// device's system language.
#include "engine/core/Device.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/tables/VQLocale.h"
#include "game/ui/View.h"

namespace quelvar {

class StartView : public View {
public:
    static constexpr const char* IS_FIRST_LAUNCH_KEY = "IsFirstLaunch";
    static constexpr const char* IS_PLAY_COMPLETE_KEY = "IsPlayComplete";
    static constexpr const char* RATE_STATUS_KEY = "RateStatus";
    static constexpr float DESIGN_HEIGHT = 1920.0f;

    qv::Ref<qv::UITexture> BG;
    qv::Ref<qv::UITexture> gameName;
    qv::Ref<qv::UISprite> startBtn;

    void Awake() override;
    void Start() override;
    // The start button's click.
    void OnStartClick();

    static VQLocale LocaleForSystemLanguage(qv::SystemLanguage language);
};

}  // namespace quelvar
