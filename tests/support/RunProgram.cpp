/*
 * Starts a program with three pipes on its standard streams, feeds it the input and collects both
 * outputs until it closes them. One poll loop serves all the pipes, and only then is the child
 * reaped and its status split into exit code and signal. If a pipe cannot be made, the result
 * keeps its default values.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qv::test {

ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& input,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    ProgramResult result;
    int in[2], out[2], err[2];
    // Close-on-exec drops the pipe ends at execv, while the dup2 copies stay open. A child holding
    // the write end of its own input would never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // Runs after the fork, so the test's own environment is unchanged.
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> all = {binary};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // A failed execv therefore reaches the caller as exit code 127.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // This holds for the whole test process and is not undone afterwards.
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading early must not end the test
    std::size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    // Counts the output pipes not yet at their end. Standard input is left out: the run may finish
    // with input unread.
    int open = 2;
    while (open > 0) {
        if (poll(fds, in[1] >= 0 ? 3 : 2, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report POLLHUP alone. It must still be read, since the read of 0
            // bytes is what closes it and lowers the count.
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof(buffer));
            if (got > 0) {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            ssize_t put = write(in[1], input.data() + written, input.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            // An error, such as the child having closed its input, gives up the rest of the input
            // without failing the run.
            if (put < 0 || written == input.size()) {
                close(in[1]);
                in[1] = -1;
                fds[2].fd = -1;
            }
        }
    }
    // The child closed both outputs before taking all input; closing this end lets it see the end
    // of input before the wait.
    if (in[1] >= 0) close(in[1]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace qv::test
