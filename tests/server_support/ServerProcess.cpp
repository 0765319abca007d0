/*
 * Starts the server binary as a child process and learns its port by polling for the file named
 * with --port-file. The constructor returns when that file holds a positive number, or records a
 * test failure when the child exits early or 30 s pass. The destructor asks for a stop with
 * SIGTERM and falls back to Stop(SIGKILL). All of them share pid, where -1 means there is no child
 * left to signal or reap.
 */
#include "tests/server_support/ServerProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace qtest {

ServerProcess::ServerProcess(const std::string& database, const std::filesystem::path& folder,
                             std::vector<std::string> extra) {
    static int serial = 0;
    std::string tag = std::to_string(++serial);
    std::filesystem::path portFile = folder / ("port-" + tag);
    logPath = folder / ("server-" + tag + ".log");
    // A port file left in the folder by an earlier run would be taken for this server's port.
    std::filesystem::remove(portFile);
    std::vector<std::string> args{QUELVAR_SERVER_BINARY, "--port",   "0", "--database", database, "--port-file",
                                  portFile.string(),     "--log", logPath.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change between here and
        // execv.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Bounded wait for the port file (start-up under the sanitizers takes a moment).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(portFile);
        int p = 0;
        if (in >> p && p > 0) {
            port = static_cast<std::uint16_t>(p);
            return;
        }
        int status = 0;
        // waitpid has reaped the child here, so pid goes back to -1 and the destructor sends no
        // signal to a number the system may reuse.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Reached after an early exit or the timeout. After a timeout pid is still set, so the
    // destructor stops the slow child.
    std::ifstream log(logPath);
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    ADD_FAILURE() << "quelvar-server did not start; its log:\n" << text;
}

ServerProcess::~ServerProcess() {
    if (pid <= 0) return;
    // An orderly stop, bounded: a server that does not stop in time is killed.
    kill(pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "quelvar-server did not stop on SIGTERM within 15 s";
    Stop(SIGKILL);
}

// Returns the raw wait status, to be read with WIFEXITED and the like, or -1 when no child is
// left. The wait has no time limit.
int ServerProcess::Stop(int signal) {
    if (pid <= 0) return -1;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelvar-server-test.XXXXXX").string();
    path = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace qtest
