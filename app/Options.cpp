/*
 * Turns the command line into an Options value. Each flag is bound to a field that the parser
 * writes directly, so a flag left out keeps the default the caller's struct came with. Range,
 * membership and dependency checks run inside the parse, and any refusal leaves through the one
 * catch block with an exit code. Settings that follow from other flags are worked out only after a
 * successful parse.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace quelvar::app {

namespace {
constexpr const char* DESCRIPTION =
    "Quelvar: a vertical-scrolling shoot-'em-up, played in portrait.\n"
    "Opens the game in a window sized to the screen (the game area letterboxed in any shape;\n"
    "F11 or Alt+Enter for fullscreen). Mouse or touch drags; arrows/WASD and a gamepad's stick\n"
    "move and choose, Space/Enter or A press, Escape/Backspace or B go back, P or Start pause.\n"
    "Without a display, or with --headless, it runs without a window at a fixed 1/60 s frame.";
}

bool ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    CLI::App cli{DESCRIPTION, "quelvar"};
    cli.set_version_flag("--version", std::string("quelvar ") + QUELVAR_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
    cli.add_flag("--automation", options.automation,
                 "Read JSON-line commands on standard input (implies --headless; see docs/automation.md)");
    cli.add_option("--demo", options.demo, "Run a demo scene instead of the game")
        ->check(CLI::IsMember({"bullets", "frames", "render", "ui", "waves"}));
    cli.add_option("--wave", options.wave, "With --demo waves: the wave to begin with")->check(CLI::Range(1, 100000));
    // The range starts at 0, so the default of -1 cannot be typed and any negative value means the
    // flag was not given.
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(0, 100000000));
    cli.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file");
    cli.add_option("--seed", options.seed, "Seed of the random streams");
    // The option's handle is kept so that its count can be read after the parse.
    CLI::Option* dataDir =
        cli.add_option("--data-dir", options.dataDir, "Folder for the player's files (default: the XDG data folder)");
    cli.add_option("--width", options.width,
                   "Window (or headless screen) width in pixels (default: fitted to the display; 1080 headless)")
        ->check(CLI::Range(64, 8192));
    cli.add_option("--height", options.height, "Window (or headless screen) height in pixels (1920 headless)")
        ->check(CLI::Range(64, 8192));
    cli.add_flag("--fullscreen", options.fullscreen, "Start in desktop fullscreen (also the setting fullscreen=1)");
    cli.add_flag("--software", options.software, "Use SDL's software renderer");
    CLI::Option* battle =
        cli.add_option("--battle", options.battle, "Start a battle at once with this ship (its id in the ship table)")
            ->check(CLI::Range(1, 1000));
    // Without --battle this is a parse error. Since --level needs --weapon in turn, a level also
    // requires a battle.
    CLI::Option* weapon =
        cli.add_option("--weapon", options.weapon,
                       "With --battle: the ship's only weapon (its id in the player bullet table), to see or "
                       "measure it alone")
            ->check(CLI::Range(1, 1000))
            ->needs(battle);
    cli.add_option("--level", options.level, "With --weapon: its level (raised at most to its top level)")
        ->check(CLI::Range(1, 100))
        ->needs(weapon);
    // The delimiter splits one argument, so "shield,bomb" becomes two entries, and each is checked
    // against the list.
    cli.add_option("--items", options.items,
                   "With --battle: support items (shield, bomb, convoy, satellites, extralife, fullweapon, "
                   "bulletdrop, hpdrop, skipwave)")
        ->delimiter(',')
        ->check(CLI::IsMember({"shield", "bomb", "convoy", "satellites", "extralife", "fullweapon", "bulletdrop",
                               "hpdrop", "skipwave"}));
    cli.add_flag("--autoplay", options.autoplay,
                 "The bot flies the ship (with --headless and without --battle or --automation: one battle with "
                 "the first ship, its result printed)");
    cli.add_option("--set", options.settings, "Override a setting: --set apiBaseUrl=http://host:9002/");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version end the run successfully; every other refusal is
        // a bad command line, which the README promises exits 2.
        const int cliCode = cli.exit(error);
        // The library prints the message and returns its own code: 0 for help or version, which
        // stays 0, while any other value becomes 2.
        exitCode = cliCode == 0 ? 0 : BAD_COMMAND_LINE;
        return false;
    }
    // Done after the parse, so the order of the flags does not matter.
    if (options.automation) options.headless = true;
    // An empty string could be the default or a typed empty value; only the count tells them
    // apart.
    options.dataDirGiven = dataDir->count() > 0;
    return true;
}

}  // namespace quelvar::app
