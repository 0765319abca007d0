#pragma once
// Leaving a battle for the menus, as the result and pause dialogs do: the
// support items of this battle are used up (the all-items perk stays), time
// runs again, and the menu scene opens on the rankings.
namespace quelvar {

class BaseDialog;

struct BattleExit {
    // The nine support flags of the battle, all but isFullItems.
    static void ClearBattleFlags();
    // Clears the flags, restores time, sets the menu's first view to the
    // rankings. The caller hides its dialog and then loads the menu.
    static void PrepareLeave();
    static void LoadMainMenu();
};

}  // namespace quelvar
