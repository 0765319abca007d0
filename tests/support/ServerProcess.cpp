/*
 * Runs a server binary as a child process on a loopback port and stops it again. The constructor
 * only forks and returns at once, so WaitUntilListening must succeed before Port() or BaseUrl() is
 * of use. That call reads the port file, then tries real connections until one is accepted. Stop
 * ends and reaps the child; a child of -1 marks it as gone, which makes later calls return false
 * at once.
 */
#include "tests/support/ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace qv::test {
namespace {
// Opens a connection only to see whether it is accepted, and closes it without sending anything.
bool Connects(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ServerProcess::ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                             const std::filesystem::path& folder) {
    // The counter gives each server its own files, so several can share a folder: the first uses
    // server-0.port, the next server-1.port.
    static std::atomic<int> started{0};
    const std::string n = std::to_string(started++);
    portFile = folder / ("server-" + n + ".port");
    accessLog = folder / ("server-" + n + ".access.log");
    outputLog = folder / ("server-" + n + ".out.log");
    std::vector<std::string> all = {binary, "--address", "127.0.0.1", "--port", "0", "--port-file", portFile.string(),
                                    "--log", accessLog.string()};
    all.insert(all.end(), args.begin(), args.end());
    child = fork();
    if (child == 0) {
        // Both streams share this one open file, so their output lands in it in the order written.
        // If it cannot be opened, the child keeps the test's own streams.
        int out = ::open(outputLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
}

ServerProcess::~ServerProcess() { Stop(); }

bool ServerProcess::WaitUntilListening(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // WNOHANG makes this a check, not a wait. A server that ended during start-up is reaped
        // here and reported at once, without using up the limit.
        if (child <= 0 || waitpid(child, nullptr, WNOHANG) == child) {
            child = -1;
            return false;
        }
        if (port == 0) {
            std::ifstream in(portFile);
            int written = 0;
            // A missing or still empty file fails the read, and the next round tries again. Once
            // found, the port is kept.
            if (in >> written && written > 0) port = written;
        }
        if (port != 0 && Connects(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool ServerProcess::Stop() {
    if (child <= 0) return false;
    kill(child, SIGTERM);
    int status = 0;
    // A server that has not ended 20 s after SIGTERM is killed.
    for (int i = 0; i < 2000; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            // An end by signal counts as well, so true says that the child ended within the 20 s,
            // not that its exit code was 0.
            return WIFEXITED(status) || WIFSIGNALED(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    child = -1;
    return false;
}

// Either part is empty when its file does not exist.
std::string ServerProcess::Log() const { return ReadAll(accessLog) + ReadAll(outputLog); }

}  // namespace qv::test
