#pragma once
// Pictures of ship selection, item selection and the settings screen, in
// the start screen's look (deep-space blues, cyan rims, warm buttons).
// Registered under the resource paths and sprite names the screens use.
#include <string>

namespace quelvar::content {

void RegisterSelectScreensArt();

// Ship selection.
inline constexpr const char* SELECT_SHIP_CARD = "UITexture/SelectShip/Phone/Card";
inline constexpr const char* SELECT_SHIP_LIGHT = "UITexture/SelectShip/Phone/Light";
inline constexpr const char* SELECT_SHIP_CARD_BUTTON = "Button_Card";
// Item selection.
inline constexpr const char* ITEM_CELL = "BG_item";
inline constexpr const char* ITEM_CELL_BOUGHT = "Highlight-bar";
inline constexpr const char* ITEM_CRYSTAL_ICON = "Icon_Crystal";
inline constexpr const char* ITEM_TICK = "Icon_Tick";
inline constexpr const char* BUTTON_SHOP_SMALL = "Button_Shop";
// The item icon of a cell's purchase index (0 to 9).
std::string ItemIcon(int purchaseIndex);
// Settings.
inline constexpr const char* SWITCH_ON = "Button_on";
inline constexpr const char* SWITCH_OFF = "Button_off";
inline constexpr const char* BUTTON_LANGUAGE = "Button_Language";
inline constexpr const char* LANGUAGE_MARKER = "Language_Select";
inline constexpr const char* BUTTON_EXIT = "Button_Exit";
inline constexpr const char* SETTINGS_PANEL = "UITexture/Setting/BG";
// A promoted game's icon by name ("Lumenix", "Halvane", "ZorbitGame").
std::string PromoIcon(const std::string& game);

}  // namespace quelvar::content
