#pragma once
// The menu shell's operations that the selection and settings screens ask
// for, in one place: each is skipped when the shell is not in the world (a
// screen under test on its own).
namespace quelvar {

struct MenuShellBridge {
    // The shell's entrance as ship selection wants it: the full walk-in while
    // the shell is still in its start state, else the feature opening.
    static void WalkInForShipSelection();
    static void CloseFeature();
    // Loads a scene behind the shell's loading picture.
    static void ChangeScence(int level);
    // The settings button, which the settings screen disables while it is open.
    static void EnableSettingButton();
};

}  // namespace quelvar
