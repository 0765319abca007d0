#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace quelvar::app {

bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    CLI::App cli{"Quelvar: a vertical-scrolling shoot-'em-up"};
    cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
    cli.add_flag("--automation", options.automation,
                 "Read JSON-line commands on standard input (implies --headless; see docs/automation.md)");
    cli.add_option("--demo", options.demo, "Run a demo scene instead of the game")
        ->check(CLI::IsMember({"frames", "render", "ui"}));
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(0, 100000000));
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file");
    cli.add_option("--seed", options.seed, "Seed of the random streams");
    cli.add_option("--data-dir", options.dataDir, "Folder for the player's files (default: the XDG data folder)");
    cli.add_option("--width", options.width, "Screen width in pixels")->check(CLI::Range(64, 8192));
    cli.add_option("--height", options.height, "Screen height in pixels")->check(CLI::Range(64, 8192));
    cli.add_flag("--software", options.software, "Use SDL's software renderer");
    cli.add_option("--set", options.settings, "Override a setting: --set apiBaseUrl=http://host:9002/");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = cli.exit(error);
        return false;
    }
    if (options.automation) options.headless = true;
    return true;
}

}  // namespace quelvar::app
