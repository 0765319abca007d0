/*
 * Runs commands against the headless runtime and writes a reply for each. Run reads a line and
 * passes it to Handle, which parses it, lets Dispatch act on it and stamps the frame count on the
 * reply, whether it succeeded or failed. Dispatch drives the runtime directly for input and
 * frames, and calls the hooks for what the application supplies. Commands run one after another to
 * completion, so a reply is written only after the frames its command steps.
 */
#include "engine/platform/headless/AutomationSession.h"

#include <exception>
#include <istream>
#include <ostream>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/ApplicationControl.h"

namespace qv {
namespace {
nlohmann::json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }
}  // namespace

AutomationSession::AutomationSession(HeadlessRuntime& r, AutomationHooks h) : runtime(r), hooks(std::move(h)) {}

std::string AutomationSession::Handle(const std::string& line) {
    nlohmann::json reply;
    AutomationCommand command;
    std::string error;
    if (!ParseAutomationCommand(line, command, error)) {
        reply = Fail(error);
    } else {
        // A hook that throws fails its command, never the session: the game
        // behind it must still reach its quit-time save.
        try {
            reply = Dispatch(command);
        } catch (const std::exception& failure) {
            Log::Error(std::string("[Automation] A command failed: ") + failure.what());
            reply = Fail(std::string("the command failed: ") + failure.what());
        }
    }
    // Read after the command has run, so the number belongs to the state the command left behind.
    reply["frame"] = runtime.GetWorld().Time().frameCount;
    return DumpAutomationReply(reply);
}

int AutomationSession::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // quit is tested before reading, so the "quit" command still gets its reply and no line after
    // it is consumed.
    while (!quit && std::getline(in, line)) {
        out << Handle(line) << '\n';
        // A driver may wait for this reply before it sends its next line; left in the buffer, the
        // reply would keep both sides waiting.
        out.flush();
        // The game itself ended the run (the exit prompt's exit button).
        if (ApplicationControl::IsQuitRequested()) break;
    }
    return 0;
}

std::optional<Vector2> AutomationSession::Target(const AutomationCommand& command, std::string& error) {
    if (!command.path) return command.point;
    if (!hooks.locate) {
        error = "this run has no UI to find paths in";
        return std::nullopt;
    }
    auto point = hooks.locate(*command.path);
    if (!point) error = "no touchable widget at " + *command.path;
    return point;
}

nlohmann::json AutomationSession::Tap(Vector2 point) {
    runtime.TouchDown(point);
    // Press and release get a frame each, so the game runs a frame with the finger down before it
    // lifts.
    runtime.Step();
    runtime.TouchUp(point);
    runtime.Step();
    return {{"ok", true}, {"x", point.x}, {"y", point.y}};
}

nlohmann::json AutomationSession::Drag(Vector2 from, Vector2 delta) {
    runtime.TouchDown(from);
    runtime.Step();
    for (int i = 1; i <= DRAG_FRAMES; ++i) {
        // Moves in equal parts of delta: with 6 frames and a delta of 60 pixels, each frame adds
        // 10, and the last one reaches the release point exactly. With the press and release
        // frames, a drag steps 8 frames. The cast to float keeps the division from truncating to
        // 0.
        runtime.TouchMove(from + delta * (static_cast<float>(i) / DRAG_FRAMES));
        runtime.Step();
    }
    runtime.TouchUp(from + delta);
    runtime.Step();
    return {{"ok", true}};
}

nlohmann::json AutomationSession::Dispatch(const AutomationCommand& command) {
    using Kind = AutomationCommand::Kind;
    std::string error;
    switch (command.kind) {
        case Kind::Step:
            runtime.RunFrames(command.frames);
            return {{"ok", true}};
        case Kind::Tree:
            if (!hooks.tree) return Fail("this run has no UI tree");
            return {{"ok", true}, {"nodes", hooks.tree()}};
        case Kind::Tap: {
            auto point = Target(command, error);
            return point ? Tap(*point) : Fail(error);
        }
        case Kind::Drag: {
            auto point = Target(command, error);
            return point ? Drag(*point, command.delta) : Fail(error);
        }
        case Kind::Back:
            runtime.PressBack();
            runtime.Step();
            return {{"ok", true}};
        case Kind::Network:
            runtime.SetNetworkReachable(command.on);
            // Reports the state read back from Device, not the value that was asked for.
            return {{"ok", true}, {"on", Device::InternetReachability() != NetworkReachability::NotReachable}};
        case Kind::Screen:
            return {{"ok", true}, {"width", Screen::Width()}, {"height", Screen::Height()}};
        case Kind::Screenshot:
            if (!hooks.screenshot) return Fail("this run cannot take screenshots");
            return hooks.screenshot(command.file) ? nlohmann::json{{"ok", true}, {"file", command.file}}
                                                  : Fail("could not write " + command.file);
        case Kind::State:
            // Without a state hook the reply is a success with an empty object, unlike the tree,
            // screenshot and game commands, which fail without theirs.
            return {{"ok", true}, {"state", hooks.state ? hooks.state() : nlohmann::json::object()}};
        case Kind::Game:
            if (!hooks.game) return Fail("this run has no game operations");
            return hooks.game(command.game);
        case Kind::Quit:
            // Only sets the flag; Run leaves its loop once this reply is written.
            quit = true;
            return {{"ok", true}};
    }
    return Fail("unhandled command");
}

}  // namespace qv
