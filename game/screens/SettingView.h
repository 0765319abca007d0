#pragma once
// The settings screen: music and sound switches, the social sign-in, the
// interface language (the marker frames the chosen language's button; a
// new choice relabels every text on screen at once), the player's support
// number and links to three promoted games. Its exit goes back to the
// screen it was opened from.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/View.h"

namespace quelvar {

class SettingView : public View {
public:
    static constexpr const char* SPRITE_ON = "Button_on";
    static constexpr const char* SPRITE_OFF = "Button_off";

    qv::Ref<qv::UITexture> bg;
    qv::Ref<qv::UISprite> exitBtn, bGMBtn, SFBtn;
    qv::Ref<qv::UIButton> FBBtn, btnBGM, btnSound;
    qv::Ref<qv::UILabel> supportID;
    qv::Ref<qv::Transform> selectTransform;

    void Awake() override;
    void Setup(std::shared_ptr<ViewParams> viewParams) override;
    void OnEnable() override;
    void OnDisable() override;
    void WalkedIn() override;
    bool PreWalkOut() override;

    void UpdateFBStatus();
    void OnClickExit();
    void OnClickBGM();
    void OnClickSF();
    void OnFBButtonClick();
    // `language` is the pressed button's object, named after a VQLocale value.
    void OnLanguagueButtonClick(qv::GameObject* language);
    void OnLumenixButtonClick();
    void OnHalvaneButtonClick();
    void OnZorbitGameButtonClick();

    // The support number shown for an account: uuid plus the offset setting.
    static int64_t SupportNumber(int64_t uuid);

private:
    void ShowSwitch(qv::UISprite* sprite, qv::UIButton* button, bool on);
    void ShowSwitches();
    void WriteSupportID();
    void PlaceMarker();
    void OpenStorePage(const char* urlSetting);
    qv::Event<>::Token languageToken = 0;
};

}  // namespace quelvar
