#include "app/RunScenes.h"

#include "app/FrameCounterDemo.h"
#include "content/ContentCatalog.h"

namespace quelvar::app {

std::string RegisterRunScenes(qv::World& world, const std::string& demo, int frames, RunState& state) {
    if (demo == "frames") {
        RegisterFrameCounterDemo(world, frames >= 0 ? frames : 120, state);
        return "FrameCounter";
    }
    return content::RegisterScenes(world, demo);
}

}  // namespace quelvar::app
