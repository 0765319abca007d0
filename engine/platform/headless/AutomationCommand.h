#pragma once
// One automation command line, checked: the JSON is parsed (its nesting depth
// bounded), every member a command uses is checked for its type and range, and
// only then does the session act on it. A line that fails any check becomes an
// error text, so nothing a driver sends can stop the session. An error text may
// quote the driver's bytes as they came; replies are written with
// DumpAutomationReply, which turns bytes that are not UTF-8 into U+FFFD, so
// every reply can be written. The commands are listed in docs/automation.md.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace qv {

struct AutomationCommand {
    enum class Kind { Step, Tree, Tap, Drag, Back, Network, Screen, Screenshot, State, Game, Quit };

    // Commands that step frames are capped so a typo cannot hang a driver for hours.
    static constexpr int MAX_STEP = 100000;
    // Touch coordinates are screen pixels; a million pixels off the screen is a typo.
    static constexpr double MAX_COORDINATE = 1e6;

    Kind kind = Kind::State;
    int frames = 1;                   // Step
    std::optional<std::string> path;  // Tap, Drag: the widget to touch...
    Vector2 point{};                  // ... or this point, when there is no path
    Vector2 delta{};                  // Drag
    bool on = false;                  // Network
    std::string file;                 // Screenshot
    nlohmann::json game;              // Game: the whole command, its "action" a string
};

// Parses and checks one line; false with error set when it is not a command.
bool ParseAutomationCommand(std::string_view line, AutomationCommand& command, std::string& error);

// The reply's JSON line (without the newline); text that is not valid UTF-8
// is written with U+FFFD in its place instead of failing.
std::string DumpAutomationReply(const nlohmann::json& reply);

}  // namespace qv
