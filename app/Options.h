#pragma once
// The quelvar command line.
#include <cstdint>
#include <string>
#include <vector>

namespace quelvar::app {

struct Options {
    bool headless = false;
    bool automation = false;
    std::string demo;        // "" runs the game; "frames", "render", "ui", "waves"
    int wave = 1;            // --demo waves: the wave to begin with
    int frames = -1;         // stop after this many frames (-1: the run's default)
    std::string screenshot;  // write a PNG of the last frame here
    std::uint64_t seed = 1;
    std::string dataDir;     // overrides the user data folder
    bool dataDirGiven = false;  // --data-dir was on the command line (an empty one is an error)
    int width = 0;   // 0: fitted to the display (a window) or 1080 x 1920 (headless)
    int height = 0;
    bool fullscreen = false;
    bool software = false;  // the software renderer even where a GPU one exists
    std::vector<std::string> settings;  // key=value setting overrides
    int battle = 0;                     // --battle SHIP_ID: straight into a battle with that ship
    std::vector<std::string> items;     // --items: the support items of that battle
    int weapon = 0;                     // --weapon WEAPON_ID: that battle's only weapon
    int level = 1;                      // --level: the chosen weapon's level
    bool autoplay = false;              // the bot flies the ship
};

// The exit code of a bad flag or value.
constexpr int BAD_COMMAND_LINE = 2;

// Parses argv; returns false with exitCode set when the program should stop
// (help printed, or a bad argument reported).
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace quelvar::app
