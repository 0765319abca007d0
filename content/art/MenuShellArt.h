#pragma once
// Pictures of the menu shell: the top bar and its counters' icons, the side
// buttons, the player's default avatar, the loading picture and the busy
// indicator, in the start screen's blues with warm highlights.
namespace quelvar::content {

void RegisterMenuShellArt();

inline constexpr const char* SHELL_TOP_BAR = "UITexture/Menu/TopBar";
inline constexpr const char* SHELL_COUNTER = "UITexture/Menu/Counter";
inline constexpr const char* SHELL_CRYSTAL = "UITexture/Menu/Crystal";
inline constexpr const char* SHELL_CASH = "UITexture/Menu/Cash";
inline constexpr const char* SHELL_SETTING = "Button_Setting";
inline constexpr const char* SHELL_SIDE_FRAME = "UITexture/Menu/SideFrame";
inline constexpr const char* SHELL_MAIL = "UITexture/Menu/Mail";
inline constexpr const char* SHELL_GIFT = "UITexture/Menu/DailyBonus";
inline constexpr const char* SHELL_SPIN = "UITexture/Menu/Spin";
inline constexpr const char* SHELL_BADGE = "UITexture/Menu/New";
inline constexpr const char* SHELL_DEFAULT_AVATAR = "UITexture/Menu/DefaultAvatar";
inline constexpr const char* SHELL_LOADING = "UITexture/Menu/Tablet/Loading";
inline constexpr const char* SHELL_BUSY = "UITexture/Menu/Busy";

}  // namespace quelvar::content
