#pragma once
// The quelvar command line.
#include <cstdint>
#include <string>
#include <vector>

namespace quelvar::app {

struct Options {
    bool headless = false;
    bool automation = false;
    std::string demo;        // "" runs the game; "frames", "render", "ui"
    int frames = -1;         // stop after this many frames (-1: the run's default)
    std::string screenshot;  // write a PNG of the last frame here
    std::uint64_t seed = 1;
    std::string dataDir;     // overrides the user data folder
    int width = 1080;
    int height = 1920;
    bool software = false;  // the software renderer even where a GPU one exists
    std::vector<std::string> settings;  // key=value setting overrides
};

// Parses argv; returns false with exitCode set when the program should stop
// (help printed, or a bad argument reported).
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace quelvar::app
