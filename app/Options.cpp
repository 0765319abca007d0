#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace quelvar::app {

bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    CLI::App cli{"Quelvar: a vertical-scrolling shoot-'em-up"};
    cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
    cli.add_flag("--automation", options.automation, "Read JSON-line commands on standard input");
    cli.add_option("--demo", options.demo, "Run a demo scene instead of the game (frames)");
    cli.add_option("--frames", options.frames, "Stop after this many frames (headless)")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file");
    cli.add_option("--seed", options.seed, "Seed of the random streams");
    cli.add_option("--data-dir", options.dataDir, "Folder for the player's files (default: the XDG data folder)");
    cli.add_option("--width", options.width, "Screen width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", options.height, "Screen height in pixels")->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = cli.exit(error);
        return false;
    }
    return true;
}

}  // namespace quelvar::app
