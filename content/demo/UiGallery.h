#pragma once
// The UI gallery ("quelvar --demo ui"): one portrait screen with every widget
// of the UI toolkit, drawn from a small atlas painted at start-up. Automation
// drives it by object names: "TapButton" counts its taps into the label
// "TapCount" ("Taps: N"), "ToggleA".."ToggleC" form one choice, "NameInput"
// takes text, and the list under "ListView" shows rows "Row 0".."Row 999".
#include "engine/core/World.h"

namespace quelvar::content {

constexpr int UI_GALLERY_BUILD_INDEX = 101;

// Paints the gallery's pictures (once per process) and registers the scene
// "UiGallery".
void RegisterUiGalleryScene(qv::World& world);

}  // namespace quelvar::content
