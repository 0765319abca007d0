/*
 * Chooses which scenes to register from the demo name; names other than the two handled here go on
 * to the content catalog.
 */
#include "app/RunScenes.h"

#include "app/FrameCounterDemo.h"
#include "content/ContentCatalog.h"
#include "content/enemy/WavesDemo.h"

namespace quelvar::app {

std::string RegisterRunScenes(qv::World& world, const Options& options, RunState& state) {
    if (options.demo == "frames") {
        // An explicit 0 is passed on; only a negative count becomes 120.
        RegisterFrameCounterDemo(world, options.frames >= 0 ? options.frames : 120, state);
        return "FrameCounter";
    }
    if (options.demo == "waves") {
        content::WavesDemoOptions waves;
        waves.firstWave = options.wave;
        return content::RegisterWavesDemoScene(world, waves);
    }
    return content::RegisterScenes(world, options.demo);
}

}  // namespace quelvar::app
