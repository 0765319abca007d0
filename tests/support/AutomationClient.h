#pragma once
// Starts the quelvar binary as a child process with --headless --automation
// and exchanges JSON lines with it. For end-to-end tests.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv::test {

class AutomationClient {
public:
    // How long one reply may take before the child counts as hung.
    static constexpr int REPLY_TIMEOUT_MS = 60000;

    // `binary` is the path of quelvar; `extraArgs` are added after --headless --automation.
    AutomationClient(const std::string& binary, const std::vector<std::string>& extraArgs = {});
    ~AutomationClient();
    AutomationClient(const AutomationClient&) = delete;
    AutomationClient& operator=(const AutomationClient&) = delete;

    bool Running() const { return child > 0; }
    // Sends one command and waits for its reply; a null json when the child is gone.
    nlohmann::json Send(const nlohmann::json& command);
    // Sends quit and waits for the child; returns its exit status (-1 if it died badly).
    int Quit();

private:
    pid_t child = -1;
    FILE* toChild = nullptr;
    FILE* fromChild = nullptr;
};

}  // namespace qv::test
