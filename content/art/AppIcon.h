#pragma once
// The application's icon (the desktop's launchers and window lists): the
// start screen's swept-wing emblem on a rounded square of deep space, drawn
// at any size by the procedural toolkit.
#include "engine/render/Image.h"

namespace quelvar::content {

inline constexpr const char* APP_ID = "com.quelvar.Quelvar";

qv::Image AppIcon(int size);

}  // namespace quelvar::content
