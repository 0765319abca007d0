#pragma once
// Pictures of the battle display and the battle dialogs, in the menu's style
// (deep blue panels with light-blue rims, warm capsule buttons), drawn once
// and registered as textures under their resource paths.
namespace quelvar::content {

void RegisterBattleUiArt();

inline constexpr const char* BATTLE_PAUSE = "UITexture/Battle/Pause";
inline constexpr const char* BATTLE_SHIELD = "UITexture/Battle/Shield";
inline constexpr const char* BATTLE_BOMB = "UITexture/Battle/Bomb";
inline constexpr const char* BATTLE_HP_FRAME = "UITexture/Battle/HpFrame";
inline constexpr const char* BATTLE_HP_FILL = "UITexture/Battle/HpFill";
inline constexpr const char* BATTLE_CRYSTAL = "UITexture/Battle/Crystal";
inline constexpr const char* BATTLE_RACE_PANEL = "UITexture/Battle/RacePanel";
inline constexpr const char* BATTLE_NO_IMAGE = "UITexture/Battle/NoImage";
inline constexpr const char* BATTLE_BEST_BADGE = "UITexture/Battle/NewBest";
inline constexpr const char* BATTLE_DIM = "UITexture/Battle/Dim";
inline constexpr const char* BUTTON_GREEN = "Button_Green";
inline constexpr const char* BUTTON_RED = "Button_Red";
inline constexpr const char* BUTTON_VIOLET = "Button_Violet";

}  // namespace quelvar::content
