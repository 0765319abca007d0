#pragma once
// The automation interface: JSON-line commands in, JSON-line replies out,
// exactly one reply per input line (an empty or malformed line gets an error
// reply), whatever the bytes. It drives a headless runtime; what it knows of the UI,
// the screen and the game comes through hooks that the application installs,
// so the engine stays ignorant of the game. The protocol is in docs/automation.md.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/platform/headless/AutomationCommand.h"
#include "engine/platform/headless/HeadlessRuntime.h"

namespace qv {

struct AutomationHooks {
    // The UI tree as a JSON array of nodes.
    std::function<nlohmann::json()> tree;
    // The screen-pixel centre of the widget at a path, if there is one that can be touched.
    std::function<std::optional<Vector2>(const std::string& path)> locate;
    // Renders the current frame into a PNG file; false when it could not.
    std::function<bool(const std::string& file)> screenshot;
    // What the game wants a driver to see (current view, dialogs, profile, battle).
    std::function<nlohmann::json()> state;
    // One of the game's own operations, named by the command's "action"
    // (changing a balance as a screen would); returns the whole reply.
    std::function<nlohmann::json(const nlohmann::json& command)> game;
};

class AutomationSession {
public:
    // Frames a drag takes from press to release.
    static constexpr int DRAG_FRAMES = 6;
    static constexpr int MAX_STEP = AutomationCommand::MAX_STEP;

    AutomationSession(HeadlessRuntime& runtime, AutomationHooks hooks);

    // Handles one command line and returns its reply (without the newline).
    std::string Handle(const std::string& line);
    bool QuitRequested() const { return quit; }
    // Reads commands until "quit" or the end of the input; returns the exit code.
    int Run(std::istream& in, std::ostream& out);

private:
    nlohmann::json Dispatch(const AutomationCommand& command);
    nlohmann::json Tap(Vector2 point);
    nlohmann::json Drag(Vector2 from, Vector2 delta);
    std::optional<Vector2> Target(const AutomationCommand& command, std::string& error);

    HeadlessRuntime& runtime;
    AutomationHooks hooks;
    bool quit = false;
};

}  // namespace qv
