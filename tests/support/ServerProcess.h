#pragma once
// The game server run by a test as a child process on a free port: it is
// started with port 0 and writes the port it got to a file, which
// WaitUntilListening reads. Its access log and its own output go to files in
// the given folder; it is stopped (and waited for) when it goes out of scope.
//
//     ServerProcess server(QUELVAR_SERVER_BINARY, {"--database", file}, folder);
//     ASSERT_TRUE(server.WaitUntilListening());
//     url = server.BaseUrl() + "GetTopCash";
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& folder);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // True once the port is known and a connection to it succeeds.
    bool WaitUntilListening(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // SIGTERM, then waits; true when it ended by itself.
    bool Stop();
    int Port() const { return port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // The access log (one line per request) and, after it, what the process wrote.
    std::string Log() const;

private:
    pid_t child = -1;
    int port = 0;
    std::filesystem::path portFile, accessLog, outputLog;
};

}  // namespace qv::test
