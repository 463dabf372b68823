#pragma once
// Runs the built calvaro-cli in a child process: with its standard streams in
// files and no controlling terminal, or with a pseudo-terminal as its
// controlling terminal that a test types answers into. On Windows only run_cli
// is offered: the program starts with no console.

#include "support/temp_dir.hpp"

#include <string>
#include <utility>
#include <vector>

#include <csignal>

#include <sys/types.h>

namespace calvaro::test {

struct CliOutcome {
    int status = -1;    // the exit status; -1 when the program did not exit normally
    int signal = 0;     // the signal that ended the program, 0 when it exited
    std::string out;    // standard output
    std::string err;    // standard error
    long peak_kib = 0;  // the program's peak resident memory in KiB (POSIX only)
};

struct CliStart {
    std::string input;                  // standard input (a plain file, not a terminal)
    bool as_ordinary_user = false;      // run as the ordinary user of support/ordinary_user.hpp
    unsigned long file_size_limit = 0;  // the largest file it may write, in bytes (RLIMIT_FSIZE); 0 for none
    int cpu_seconds = 0;                // a limit on its processor time (RLIMIT_CPU); 0 for none
};

CliOutcome run_cli(const std::vector<std::string>& args, const std::string& input = "");

#ifndef _WIN32
// The signals that stop calvaro-cli and remove its temporary file; a test's
// child starts with each at its default action.
inline constexpr int kStopSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGXFSZ,
                                       SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2};

// calvaro-cli started in a session of its own, so with no terminal to ask on.
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& args, const CliStart& start = {});
    // A child still running is killed.
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the program to end.
    CliOutcome wait();

private:
    TempDir streams_;
    pid_t pid_ = -1;
};

// The exit code of a child that could not become the ordinary user.
inline constexpr int kNoOrdinaryUserStatus = 125;

// One step of a terminal session: once the screen has shown `wait_for` (after
// the previous step's text), `type` is typed, or, when `signal` is set, that
// signal is sent to the program instead.
struct TerminalStep {
    std::string wait_for;
    std::string type;
    int signal = 0;
};

struct TerminalOutcome {
    int status = -1;
    int signal = 0;         // the signal that ended the program, 0 when it exited
    std::string screen;     // everything the terminal received, typed echoes included
    bool finished = false;  // every step was met and the program ended in time
};

// err_path, when given, receives standard error instead of the terminal.
TerminalOutcome run_cli_on_terminal(const std::vector<std::string>& args, const std::vector<TerminalStep>& steps,
                                    const std::string& err_path = "");

#endif

}  // namespace calvaro::test
