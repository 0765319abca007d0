#pragma once
// The smallest runnable scene: counts frames and ends the run after a given
// number. It proves the runtime end to end (scene build, lifecycle, frame
// loop) and is what CI runs headless.
#include "app/RunState.h"
#include "engine/core/World.h"

namespace quelvar::app {

void RegisterFrameCounterDemo(qv::World& world, int framesToRun, RunState& state);

}  // namespace quelvar::app
