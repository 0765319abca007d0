#pragma once
// The game's three scenes: "Boot" (0) with the managers, which persist;
// "Game" (1), the battle; "MainMenu" (2), the menus.
#include "engine/core/World.h"

namespace quelvar::content {

void RegisterGameScenes(qv::World& world);

}  // namespace quelvar::content
