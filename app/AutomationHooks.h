#pragma once
// Connects the automation interface to the UI tree, the offscreen renderer
// and the game's state.
#include "engine/core/World.h"
#include "engine/platform/headless/AutomationSession.h"

namespace quelvar::app {

qv::AutomationHooks MakeAutomationHooks(qv::World& world);

}  // namespace quelvar::app
