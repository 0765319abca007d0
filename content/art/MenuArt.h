#pragma once
// Pictures of the menu layer, drawn at start-up and registered as textures
// under their resource paths (a texture's name is also a sprite name).
namespace quelvar::content {

// Registers every menu picture; cheap to call again (already drawn pictures are kept).
void RegisterMenuArt();

inline constexpr const char* MENU_BACKGROUND = "UITexture/Menu/Tablet/BG_Screen";
inline constexpr const char* START_BACKGROUND = "UITexture/Start/BG";
inline constexpr const char* START_TITLE = "UITexture/Start/GameName";
inline constexpr const char* BUTTON_START = "Button_Start";
inline constexpr const char* BUTTON_BACK = "Button_Back";
inline constexpr const char* BUTTON_BACK_DISABLE = "Button_Back_disable";
inline constexpr const char* PANEL_FRAME = "Panel_Frame";
// The round emblems over the dialogs' top edges and the rating stars.
inline constexpr const char* MENU_EMBLEM_QUESTION = "UITexture/Menu/Dialog/Question";
inline constexpr const char* MENU_EMBLEM_STAR = "UITexture/Menu/Dialog/Star";
inline constexpr const char* MENU_EMBLEM_EXIT = "UITexture/Menu/Dialog/Exit";
inline constexpr const char* MENU_EMBLEM_CRYSTAL = "UITexture/Menu/Dialog/Crystal";
inline constexpr const char* MENU_RATE_STARS = "UITexture/Menu/Dialog/Stars";

}  // namespace quelvar::content
