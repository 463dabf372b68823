#pragma once
// Runs the built calvaro-cli in a child process: with its standard streams in
// files (no terminal anywhere), or with all three on a pseudo-terminal that a
// test types answers into.

#include <string>
#include <utility>
#include <vector>

namespace calvaro::test {

struct CliOutcome {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// input becomes standard input (a plain file, not a terminal).
CliOutcome run_cli(const std::vector<std::string>& args, const std::string& input = "");

// One step of a terminal session: once the screen has shown `wait_for` (after
// the previous step's text), `type` is typed.
struct TerminalStep {
    std::string wait_for;
    std::string type;
};

struct TerminalOutcome {
    int status = -1;
    std::string screen;     // everything the terminal received, typed echoes included
    bool finished = false;  // every step was met and the program ended in time
};

TerminalOutcome run_cli_on_terminal(const std::vector<std::string>& args, const std::vector<TerminalStep>& steps);

}  // namespace calvaro::test
