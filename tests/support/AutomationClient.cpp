/*
 * Runs a binary with its standard input and output tied to two pipes and talks to it in lines of
 * JSON. Send writes one command line and reads up to the next newline, so commands and replies go
 * strictly in turn. Quit ends the child through such a command and collects its exit status; the
 * destructor kills a child that is still there.
 */
#include "tests/support/AutomationClient.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::test {

AutomationClient::AutomationClient(const std::string& binary, const std::vector<std::string>& extraArgs) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        // If the child kept this write end of its own input, it would never see the end of that
        // input.
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> args = {binary, "--headless", "--automation"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    // With the parent's copy closed, the child's exit shows up as EOF in Send.
    close(out[1]);
    toChild = fdopen(in[1], "w");
    fromChild = fdopen(out[0], "r");
}

AutomationClient::~AutomationClient() {
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (toChild != nullptr) fclose(toChild);
    if (fromChild != nullptr) fclose(fromChild);
}

nlohmann::json AutomationClient::Send(const nlohmann::json& command) {
    if (child <= 0 || toChild == nullptr) return nullptr;
    std::string line = command.dump() + "\n";
    if (std::fputs(line.c_str(), toChild) < 0 || std::fflush(toChild) != 0) return nullptr;
    std::string reply;
    int c;
    for (;;) {
        // A binary that stops answering fails the test instead of hanging it.
        pollfd ready{fileno(fromChild), POLLIN, 0};
        // poll sees only the descriptor, not what stdio has already read from it, so it is asked
        // only when the buffer is empty. The time limit therefore applies to each wait for more
        // data.
        if (fromChild->_IO_read_ptr >= fromChild->_IO_read_end && poll(&ready, 1, REPLY_TIMEOUT_MS) <= 0) return nullptr;
        c = std::fgetc(fromChild);
        if (c == EOF || c == '\n') break;
        reply.push_back(static_cast<char>(c));
    }
    if (reply.empty()) return nullptr;
    // With exceptions off, a reply that is not JSON gives a discarded value, not a null one.
    return nlohmann::json::parse(reply, nullptr, false);
}

int AutomationClient::Quit() {
    if (child <= 0) return -1;
    Send({{"cmd", "quit"}});
    int status = 0;
    waitpid(child, &status, 0);
    // The child is reaped, so the destructor must not signal this number again.
    child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv::test
