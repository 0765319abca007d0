#pragma once
// How a run ends: a scene may ask for the run to stop, with an exit code.
namespace quelvar::app {

struct RunState {
    bool finished = false;
    int exitCode = 0;
    int framesCounted = 0;
};

}  // namespace quelvar::app
