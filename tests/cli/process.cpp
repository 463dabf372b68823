#include "process.hpp"

#include "support/temp_dir.hpp"

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace calvaro::test {

namespace {

std::vector<char*> argv_for(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(CALVARO_CLI));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int exit_status(int wait_status)
{
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace

CliOutcome run_cli(const std::vector<std::string>& args, const std::string& input)
{
    TempDir streams;
    const std::string in = streams.file("in");
    const std::string out = streams.file("out");
    const std::string err = streams.file("err");
    write_file(in, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv = argv_for(args);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, CALVARO_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " CALVARO_CLI);

    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    return CliOutcome{exit_status(wait_status), read_file(out), read_file(err)};
}

TerminalOutcome run_cli_on_terminal(const std::vector<std::string>& args, const std::vector<TerminalStep>& steps)
{
    std::vector<char*> argv = argv_for(args);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    if (pid == 0) {
        execv(CALVARO_CLI, argv.data());
        _exit(127);
    }

    TerminalOutcome outcome;
    std::size_t step = 0;
    std::size_t seen = 0;  // the screen up to here has been matched
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            open = n < 0 && errno == EINTR;  // EIO: the program closed the terminal
            continue;
        }
        outcome.screen.append(buffer, static_cast<std::size_t>(n));
        while (step < steps.size()) {
            const auto at = outcome.screen.find(steps[step].wait_for, seen);
            if (at == std::string::npos)
                break;
            seen = at + steps[step].wait_for.size();
            const std::string& typed = steps[step].type;
            if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
                break;
            ++step;
        }
    }
    if (open)
        kill(pid, SIGKILL);
    int wait_status = 0;
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    close(master);
    outcome.status = exit_status(wait_status);
    outcome.finished = !open && step == steps.size();
    return outcome;
}

}  // namespace calvaro::test
