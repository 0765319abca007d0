#pragma once
// The quelvar command line.
#include <cstdint>
#include <string>

namespace quelvar::app {

struct Options {
    bool headless = false;
    bool automation = false;
    std::string demo;        // "" runs the game
    int frames = -1;         // headless runs: stop after this many frames (-1: the run's default)
    std::string screenshot;  // write a PNG of the last frame here
    std::uint64_t seed = 1;
    std::string dataDir;     // overrides the user data folder
    int width = 1080;
    int height = 1920;
};

// Parses argv; returns false with exitCode set when the program should stop
// (help printed, or a bad argument reported).
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace quelvar::app
