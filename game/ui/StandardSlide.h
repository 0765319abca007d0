#pragma once
// The entrance and exit most menu screens share. A view calls Enter from its
// WalkedIn and Exit from its PreWalkOut (before the base), and returns
// WALK_OUT_SECONDS from WalkOut:
//   entrance: the view-switch sound; the centre panel drops from y 850 to 0
//             in 0.5 s (ease-out-back); the bottom button, if any, rises from
//             y -250 to 55 in 0.3 s (linear) after 0.2 s; then the menu
//             shell's top-bar entrance, unless the screen opts out;
//   exit:     the centre panel rises to y 1280 in 0.3 s (ease-in-back) after
//             0.2 s; the bottom button drops to y -250 in 0.3 s (ease-in-back).
// Screens that hand the menu shell's back button back when they leave ask
// for it with restoreBackButton: once the centre panel's exit move is done,
// the button shows "Button_Back" and is enabled again.
#include "engine/core/Math.h"

namespace qv {
class GameObject;
}

namespace quelvar {

struct StandardSlide {
    static constexpr float WALK_OUT_SECONDS = 0.6f;

    static constexpr qv::Vector3 PANEL_ENTRY_START{0, 850, 0};
    static constexpr float PANEL_ON_SCREEN_Y = 0;
    static constexpr float PANEL_ENTRY_SECONDS = 0.5f;
    static constexpr float PANEL_EXIT_Y = 1280;
    static constexpr float PANEL_EXIT_DELAY = 0.2f;
    static constexpr float PANEL_EXIT_SECONDS = 0.3f;
    static constexpr qv::Vector3 BUTTON_ENTRY_START{0, -250, 0};
    static constexpr float BUTTON_ON_SCREEN_Y = 55;
    static constexpr float BUTTON_ENTRY_DELAY = 0.2f;
    static constexpr float BUTTON_ENTRY_SECONDS = 0.3f;
    static constexpr float BUTTON_EXIT_Y = -250;
    static constexpr float BUTTON_EXIT_SECONDS = 0.3f;

    static constexpr const char* BACK_BUTTON_SPRITE = "Button_Back";

    // Either object may be null (a screen without a bottom button).
    static void Enter(qv::GameObject* centerPanel, qv::GameObject* bottomButton, bool withTopBar = true);
    static void Exit(qv::GameObject* centerPanel, qv::GameObject* bottomButton,
                     bool restoreBackButton = false);
    // The back button as the shell normally shows it.
    static void RestoreBackButton();
};

}  // namespace quelvar
