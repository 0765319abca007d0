/*
 * Gathers fixed constants, known at compile time, beside accessors that look their value up in
 * Settings on each call, so an override applied at start-up or later is seen by the next caller.
 */
#pragma once
// Static configuration of the game: resource paths, limits, and the values
// that are settings (read through Settings so they can be overridden).
#include <string>

#include "game/base/Settings.h"

namespace quelvar {

struct GameConfig {
    // The reference points into the map held by Settings. Set changes that string in place and
    // ResetToDefaults reassigns the whole map, so copy the value if it must stay the same.
    static const std::string& API_BASE_URL() { return Settings::Get("apiBaseUrl"); }
    static constexpr const char* GUI_PREFAB_BASE_PATH = "View/";
    static constexpr const char* OBJECT_PATH = "Objects/";
    static constexpr const char* KEY_INVITE_DATE = "KEY_INVITE_DATE";
    static constexpr const char* KEY_SHARESCORE_DATE = "KEY_SHARESCORE_DATE";
    static constexpr const char* SHIP_TEXTTURE_PATH = "UITexture/SelectShip/Phone/";
    static constexpr const char* MEDAL_TEXTTURE_PATH = "Medal/";
    static constexpr const char* MISSION_TEXTTURE_PATH = "Mission/";
    static constexpr int HP_MEDAL_MAX = 100;
    static constexpr int DAMAGE_MEDAL_MAX = 100;
    static constexpr int SHIELD_MEDAL_MAX = 100;
    static constexpr int INVITE_FRIEND_COUNT = 10000;
    static constexpr int MAX_INVITABLE_FRIEND_COUNT = 50;
    static const std::string& LUMENIX_PACKAGE_NAME() { return Settings::Get("lumenixPackageName"); }
    static const std::string& HALVANE_PACKAGE_NAME() { return Settings::Get("halvanePackageName"); }
    static const std::string& ZORBIT_GAME_PACKAGE_NAME() { return Settings::Get("zorbitGamePackageName"); }

    // SoundManager.cpp recognises the game and menu scenes by build index, 1 and 2, and not by
    // these names, so reordering the scenes needs a change there too.
    struct SceneName {
        static constexpr const char* BOOT = "Boot";
        static constexpr const char* GAME = "Game";
        static constexpr const char* MAINMENU = "MainMenu";
    };
};

}  // namespace quelvar
