#pragma once
// The real quelvar-server as a child process on a free port of 127.0.0.1 (it binds
// port 0 and writes the port it got to a file the constructor waits for).
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qtest {

class ServerProcess {
public:
    // `database`: a file path or postgresql:// URL; `extra`: more options. Fails the
    // calling test (ADD_FAILURE) and leaves Port() 0 when the server does not come up.
    ServerProcess(const std::string& database, const std::filesystem::path& folder,
                  std::vector<std::string> extra = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t Port() const { return port; }
    pid_t Pid() const { return pid; }
    const std::filesystem::path& LogPath() const { return logPath; }
    // Sends `signal` and waits for the process; returns its wait status.
    int Stop(int signal);

private:
    pid_t pid = -1;
    std::uint16_t port = 0;
    std::filesystem::path logPath;
};

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace qtest
