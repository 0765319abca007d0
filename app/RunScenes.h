#pragma once
// What a run of quelvar shows: the game's scenes or one of the demo scenes,
// all registered in the world before the first frame.
#include <string>

#include "app/Options.h"
#include "app/RunState.h"
#include "engine/core/World.h"

namespace quelvar::app {

// Registers the scenes of the options' demo ("" for the game) and returns the scene to load
// first; an empty name when there is nothing to run.
std::string RegisterRunScenes(qv::World& world, const Options& options, RunState& state);

}  // namespace quelvar::app
