// The quelvar executable: parses the command line, picks a backend and runs.
#include <cstdio>

#include "app/FrameCounterDemo.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"

using namespace quelvar::app;

namespace {
int RunFrameCounter(const Options& options) {
    qv::World world;
    qv::HeadlessRuntime runtime(world, {.screenWidth = options.width,
                                        .screenHeight = options.height,
                                        .seed = options.seed,
                                        .dataFolder = options.dataDir});
    bool finished = false;
    int counted = 0;
    const int limit = options.frames >= 0 ? options.frames : 120;
    RegisterFrameCounterDemo(world, limit, finished, counted);
    world.Scenes().LoadScene("FrameCounter");
    runtime.RunUntil([&] { return finished || limit == 0; }, limit + 1);
    std::printf("frames: %d\n", counted);
    return counted == limit ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
    if (options.demo.empty() || options.demo == "frames") return RunFrameCounter(options);
    std::fprintf(stderr, "quelvar: unknown demo \"%s\"\n", options.demo.c_str());
    return 2;
}
