/*
 * Turns one line of text into a checked command or an error text. ParseAutomationCommand runs its
 * tests from cheap to specific: blank line, nesting depth, JSON syntax, the "cmd" name, and then
 * Check, which reads the members that kind uses through the Read helpers. Each helper returns
 * false with the error set, and the && chains stop at the first failure, so the error names the
 * first bad member. After a failure the command may be partly filled, so a caller may use it only
 * when the parse returned true.
 */
#include "engine/platform/headless/AutomationCommand.h"

#include <cmath>
#include <map>

#include "engine/core/JsonDepth.h"

namespace qv {
namespace {

using Json = nlohmann::json;
using Kind = AutomationCommand::Kind;

// The transparent std::less<> lets find take any string-like key without building a std::string.
// Names match exactly, so "Tap" is unknown while "tap" is found.
const std::map<std::string, Kind, std::less<>>& KindsByName() {
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"step", Kind::Step},       {"tree", Kind::Tree},     {"tap", Kind::Tap},
        {"drag", Kind::Drag},       {"back", Kind::Back},     {"network", Kind::Network},
        {"screen", Kind::Screen},   {"screenshot", Kind::Screenshot}, {"state", Kind::State},
        {"game", Kind::Game},       {"quit", Kind::Quit},
    };
    return kinds;
}

// A whole number given as a JSON integer (not 2.9, not true) from low to high.
bool ReadInteger(const Json& object, const char* name, long long low, long long high, int& out,
                 std::string& error) {
    auto found = object.find(name);
    if (found == object.end()) return true;  // the default stands
    bool fits = false;
    if (found->is_number_unsigned()) {
        // The parser stores whole numbers without a minus sign as unsigned. Comparing them
        // unsigned keeps a value such as 18446744073709551615 from turning into -1 on the way.
        // Only high is tested, so low must not be above 0.
        fits = found->get<unsigned long long>() <= static_cast<unsigned long long>(high);
    } else if (found->is_number_integer()) {
        const long long value = found->get<long long>();
        fits = value >= low && value <= high;
    }
    if (!fits) {
        error = "\"" + std::string(name) + "\" must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    // The cast to int loses nothing as long as the caller's low and high both fit an int, since
    // the value was just found to lie between them.
    out = static_cast<int>(found->get<long long>());
    return true;
}

// A finite number no further than MAX_COORDINATE from zero.
bool ReadCoordinate(const Json& object, const char* name, bool required, float& out, std::string& error) {
    auto found = object.find(name);
    if (found == object.end()) {
        if (!required) return true;
        error = "\"" + std::string(name) + "\" is missing";
        return false;
    }
    // Anything that is not a number becomes NaN. NaN fails every comparison, so the negated test
    // below rejects it together with values out of range; writing it as a plain > would let NaN
    // through. Exactly 1000000 still passes.
    const double value = found->is_number() ? found->get<double>() : NAN;
    if (!(std::fabs(value) <= AutomationCommand::MAX_COORDINATE)) {
        error = "\"" + std::string(name) + "\" must be a number of pixels within " +
                std::to_string(static_cast<long long>(AutomationCommand::MAX_COORDINATE)) + " of zero";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadString(const Json& object, const char* name, std::string& out, std::string& error) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        error = "\"" + std::string(name) + "\" must be a string";
        return false;
    }
    out = found->get<std::string>();
    return true;
}

// Tap and drag touch a widget by path, or a point.
bool ReadTarget(const Json& object, AutomationCommand& command, std::string& error) {
    // A path wins over x and y when both are given, and a path that is not a string is an error,
    // with no fallback to the point.
    if (object.contains("path")) {
        std::string path;
        if (!ReadString(object, "path", path, error)) return false;
        command.path = std::move(path);
        return true;
    }
    if (!object.contains("x") || !object.contains("y")) {
        error = "give a \"path\" or numeric \"x\" and \"y\"";
        return false;
    }
    return ReadCoordinate(object, "x", true, command.point.x, error) &&
           ReadCoordinate(object, "y", true, command.point.y, error);
}

bool Check(const Json& object, AutomationCommand& command, std::string& error) {
    switch (command.kind) {
        case Kind::Step:
            return ReadInteger(object, "frames", 0, AutomationCommand::MAX_STEP, command.frames, error);
        case Kind::Tap:
            return ReadTarget(object, command, error);
        case Kind::Drag:
            // The target is required but dx and dy are not: a missing one keeps its default from
            // command.delta, so a drag may give just one axis.
            return ReadTarget(object, command, error) &&
                   ReadCoordinate(object, "dx", false, command.delta.x, error) &&
                   ReadCoordinate(object, "dy", false, command.delta.y, error);
        case Kind::Network: {
            auto found = object.find("on");
            if (found == object.end() || !found->is_boolean()) {
                error = "\"on\" must be true or false";
                return false;
            }
            command.on = found->get<bool>();
            return true;
        }
        case Kind::Screenshot:
            return ReadString(object, "file", command.file, error);
        case Kind::Game: {
            // What an action needs beyond its name is the game's to check.
            auto action = object.find("action");
            if (action == object.end() || !action->is_string()) {
                error = "\"action\" must be a string";
                return false;
            }
            // Copies the whole object, "cmd" included, so the game can read its own members from
            // it.
            command.game = object;
            return true;
        }
        case Kind::Tree:
        case Kind::Back:
        case Kind::Screen:
        case Kind::State:
        case Kind::Quit:
            return true;
    }
    return true;
}

}  // namespace

bool ParseAutomationCommand(std::string_view line, AutomationCommand& command, std::string& error) {
    // Starts from the defaults so nothing is left over from an earlier line, and a member the line
    // omits keeps its default: "step" without "frames" means 1 frame.
    command = AutomationCommand{};
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
        error = "an empty line is not a command";
        return false;
    }
    if (!JsonDepthWithin(line)) {
        error = "bad command: nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    Json object;
    try {
        object = Json::parse(line);
    } catch (const Json::exception& failure) {
        // The parser quotes the bytes it stopped at, which may be half a
        // character: DumpAutomationReply replaces what is not UTF-8.
        error = std::string("bad command: ") + failure.what();
        return false;
    }
    // Valid JSON need not be an object: for input such as 5 or [] name becomes end(), which gives
    // the same error as a missing "cmd" and is never dereferenced.
    auto name = object.is_object() ? object.find("cmd") : object.end();
    if (name == object.end() || !name->is_string()) {
        error = "a command is an object with a \"cmd\" string";
        return false;
    }
    auto kind = KindsByName().find(name->get_ref<const std::string&>());
    if (kind == KindsByName().end()) {
        // dump() adds the quotes and escapes. It cannot fail on bad UTF-8 here, because the parser
        // has already rejected such text.
        error = "unknown command " + name->dump();
        return false;
    }
    command.kind = kind->second;
    return Check(object, command, error);
}

std::string DumpAutomationReply(const nlohmann::json& reply) {
    // An indent of -1 writes everything on one line, and line breaks inside strings come out
    // escaped, so a reply never spans two lines.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace qv
