#include "process.hpp"

#include "support/ordinary_user.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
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

// In the child: the stop signals with their default actions, whatever the test
// runner was started with, so that a test can stop the program; and no core
// file from the signals whose default action writes one (SIGQUIT, SIGXFSZ,
// SIGXCPU).
void default_stop_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals) {
        ::signal(signal, SIG_DFL);
        sigaddset(&set, signal);
    }
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
}

// In the child: a limit on a resource, or its end when the limit cannot be set.
void limit(int resource, rlim_t soft, rlim_t hard)
{
    const struct rlimit limits {
        soft, hard
    };
    if (::setrlimit(resource, &limits) != 0)
        ::_exit(126);
}

void redirect(int fd, const std::string& path, int flags)
{
    const int opened = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (opened < 0 || ::dup2(opened, fd) < 0)
        ::_exit(126);
}

// Waits for the child to end; its peak resident memory goes to peak_kib when given.
pid_t reap(pid_t pid, int& wait_status, long* peak_kib = nullptr)
{
    pid_t reaped;
    struct rusage usage {};
    while ((reaped = ::wait4(pid, &wait_status, 0, &usage)) < 0 && errno == EINTR) {
    }
    if (peak_kib != nullptr && reaped == pid)
        *peak_kib = usage.ru_maxrss;
    return reaped;
}

void take_status(int wait_status, int& status, int& signal)
{
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& args, const CliStart& start)
{
    const std::string in = streams_.file("in");
    const std::string out = streams_.file("out");
    const std::string err = streams_.file("err");
    write_file(in, start.input);
    std::vector<char*> argv = argv_for(args);
    // Opened now, so that an ordinary user can run it from a folder that only
    // root may enter.
    const int program = ::open(CALVARO_CLI, O_RDONLY | O_CLOEXEC);
    if (program < 0)
        throw std::runtime_error("cannot open " CALVARO_CLI);

    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(program);
        throw std::runtime_error("cannot start " CALVARO_CLI);
    }
    if (pid_ == 0) {
        ::setsid();  // no controlling terminal
        default_stop_signals();
        if (start.file_size_limit > 0)
            limit(RLIMIT_FSIZE, start.file_size_limit, start.file_size_limit);
        redirect(0, in, O_RDONLY);
        redirect(1, out, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(2, err, O_WRONLY | O_CREAT | O_TRUNC);
        if (start.as_ordinary_user && !become_ordinary_user())
            ::_exit(kNoOrdinaryUserStatus);
        // Past the limit the kernel sends SIGXCPU, and SIGKILL a second later.
        if (start.cpu_seconds > 0)
            limit(RLIMIT_CPU, static_cast<rlim_t>(start.cpu_seconds), static_cast<rlim_t>(start.cpu_seconds) + 1);
        ::fexecve(program, argv.data(), environ);
        ::_exit(127);
    }
    ::close(program);
}

CliProcess::~CliProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int wait_status = 0;
        reap(pid_, wait_status);
    }
}

CliOutcome CliProcess::wait()
{
    CliOutcome outcome;
    int wait_status = 0;
    if (reap(pid_, wait_status, &outcome.peak_kib) == pid_)
        take_status(wait_status, outcome.status, outcome.signal);
    pid_ = -1;
    outcome.out = read_file(streams_.file("out"));
    outcome.err = read_file(streams_.file("err"));
    return outcome;
}

CliOutcome run_cli(const std::vector<std::string>& args, const std::string& input)
{
    return CliProcess(args, CliStart{input}).wait();
}

TerminalOutcome run_cli_on_terminal(const std::vector<std::string>& args, const std::vector<TerminalStep>& steps,
                                    const std::string& err_path)
{
    std::vector<char*> argv = argv_for(args);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    if (pid == 0) {
        default_stop_signals();
        if (!err_path.empty())
            redirect(2, err_path, O_WRONLY | O_CREAT | O_TRUNC);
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
            if (steps[step].signal != 0)
                kill(pid, steps[step].signal);
            else if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
                break;
            ++step;
        }
    }
    if (open)
        kill(pid, SIGKILL);
    int wait_status = 0;
    reap(pid, wait_status);
    close(master);
    take_status(wait_status, outcome.status, outcome.signal);
    outcome.finished = !open && step == steps.size();
    return outcome;
}

}  // namespace calvaro::test
