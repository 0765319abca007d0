#pragma once
// Runs a program to its end with the given arguments, standard input and extra
// environment, and returns its exit status and what it wrote. For tests of the
// real binary's start-up and exit codes.
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

struct ProgramResult {
    int exitCode = -1;  // -1 when it did not exit normally (killed, or could not start)
    int signal = 0;     // the signal that ended it, if one did
    std::string out;
    std::string err;
};

ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& args,
                         const std::string& input = {},
                         const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace qv::test
