#include "engine/platform/headless/AutomationSession.h"

#include <istream>
#include <ostream>

#include "engine/core/Device.h"
#include "engine/core/Screen.h"

namespace qv {
namespace {
nlohmann::json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }
// Commands that step frames are capped so a typo cannot hang a driver for hours.
constexpr int MAX_STEP = 100000;
}  // namespace

AutomationSession::AutomationSession(HeadlessRuntime& r, AutomationHooks h) : runtime(r), hooks(std::move(h)) {}

std::string AutomationSession::Handle(const std::string& line) {
    nlohmann::json reply;
    try {
        nlohmann::json command = nlohmann::json::parse(line);
        if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
            reply = Fail("a command is an object with a \"cmd\" string");
        } else {
            reply = Dispatch(command);
        }
    } catch (const nlohmann::json::exception& error) {
        reply = Fail(std::string("bad command: ") + error.what());
    }
    reply["frame"] = runtime.GetWorld().Time().frameCount;
    return reply.dump();
}

int AutomationSession::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n';
        out.flush();
    }
    return 0;
}

std::optional<Vector2> AutomationSession::Target(const nlohmann::json& command, std::string& error) {
    if (command.contains("path")) {
        if (!command["path"].is_string()) {
            error = "\"path\" must be a string";
            return std::nullopt;
        }
        const std::string path = command["path"].get<std::string>();
        if (!hooks.locate) {
            error = "this run has no UI to find paths in";
            return std::nullopt;
        }
        auto point = hooks.locate(path);
        if (!point) error = "no touchable widget at " + path;
        return point;
    }
    if (command.contains("x") && command.contains("y") && command["x"].is_number() && command["y"].is_number()) {
        return Vector2{command["x"].get<float>(), command["y"].get<float>()};
    }
    error = "give a \"path\" or numeric \"x\" and \"y\"";
    return std::nullopt;
}

nlohmann::json AutomationSession::Tap(Vector2 point) {
    runtime.TouchDown(point);
    runtime.Step();
    runtime.TouchUp(point);
    runtime.Step();
    return {{"ok", true}, {"x", point.x}, {"y", point.y}};
}

nlohmann::json AutomationSession::Drag(Vector2 from, Vector2 delta) {
    runtime.TouchDown(from);
    runtime.Step();
    for (int i = 1; i <= DRAG_FRAMES; ++i) {
        runtime.TouchMove(from + delta * (static_cast<float>(i) / DRAG_FRAMES));
        runtime.Step();
    }
    runtime.TouchUp(from + delta);
    runtime.Step();
    return {{"ok", true}};
}

nlohmann::json AutomationSession::Dispatch(const nlohmann::json& command) {
    const std::string cmd = command["cmd"].get<std::string>();
    if (cmd == "step") {
        int frames = command.value("frames", 1);
        if (frames < 0 || frames > MAX_STEP) return Fail("\"frames\" must be 0 to " + std::to_string(MAX_STEP));
        runtime.RunFrames(frames);
        return {{"ok", true}};
    }
    if (cmd == "tree") {
        if (!hooks.tree) return Fail("this run has no UI tree");
        return {{"ok", true}, {"nodes", hooks.tree()}};
    }
    if (cmd == "tap") {
        std::string error;
        auto point = Target(command, error);
        return point ? Tap(*point) : Fail(error);
    }
    if (cmd == "drag") {
        std::string error;
        auto point = Target(command, error);
        if (!point) return Fail(error);
        Vector2 delta{command.value("dx", 0.0f), command.value("dy", 0.0f)};
        return Drag(*point, delta);
    }
    if (cmd == "back") {
        runtime.PressBack();
        runtime.Step();
        return {{"ok", true}};
    }
    if (cmd == "network") {
        if (!command.contains("on") || !command["on"].is_boolean()) return Fail("\"on\" must be true or false");
        runtime.SetNetworkReachable(command["on"].get<bool>());
        return {{"ok", true}, {"on", Device::InternetReachability() != NetworkReachability::NotReachable}};
    }
    if (cmd == "screen") {
        return {{"ok", true}, {"width", Screen::Width()}, {"height", Screen::Height()}};
    }
    if (cmd == "screenshot") {
        if (!command.contains("file") || !command["file"].is_string()) return Fail("\"file\" must be a string");
        if (!hooks.screenshot) return Fail("this run cannot take screenshots");
        const std::string file = command["file"].get<std::string>();
        return hooks.screenshot(file) ? nlohmann::json{{"ok", true}, {"file", file}} : Fail("could not write " + file);
    }
    if (cmd == "state") {
        return {{"ok", true}, {"state", hooks.state ? hooks.state() : nlohmann::json::object()}};
    }
    if (cmd == "quit") {
        quit = true;
        return {{"ok", true}};
    }
    return Fail("unknown command \"" + cmd + "\"");
}

}  // namespace qv
