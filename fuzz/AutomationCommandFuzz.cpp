// Any line a driver can send: it is either a command whose members are in
// range, or an error whose reply can always be written as one line of JSON.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/headless/AutomationCommand.h"

namespace {
void Require(bool holds) {
    if (!holds) std::abort();
}
bool Within(float value) {
    return std::isfinite(value) && std::fabs(value) <= qv::AutomationCommand::MAX_COORDINATE;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    qv::AutomationCommand command;
    std::string error;
    nlohmann::json reply;
    if (qv::ParseAutomationCommand(line, command, error)) {
        Require(command.frames >= 0 && command.frames <= qv::AutomationCommand::MAX_STEP);
        Require(Within(command.point.x) && Within(command.point.y));
        Require(Within(command.delta.x) && Within(command.delta.y));
        // The same line parses to the same command again.
        qv::AutomationCommand again;
        Require(qv::ParseAutomationCommand(line, again, error));
        Require(again.kind == command.kind && again.frames == command.frames && again.path == command.path &&
                again.file == command.file && again.on == command.on);
        reply = {{"ok", true}, {"file", command.file}, {"path", command.path.value_or("")}};
    } else {
        Require(!error.empty());
        reply = {{"ok", false}, {"error", error}};
    }
    const std::string written = qv::DumpAutomationReply(reply);
    Require(written.find('\n') == std::string::npos);
    nlohmann::json back = nlohmann::json::parse(written, nullptr, false);
    Require(back.is_object() && back["ok"].is_boolean());
    return 0;
}
