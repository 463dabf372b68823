// Stops on POSIX systems: the interrupt, terminate and hang-up signals.

#include "base/temporary_path.hpp"

#include <csignal>

namespace calvaro {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe throughout: an unlink of a path prepared beforehand, then
// the signal again with its default action (the handler was reset on entry),
// so that the program ends with the status its caller expects (143 for
// SIGTERM, for one).
extern "C" void stop(int signal)
{
    remove_pending_temporary_file();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}

}  // namespace

void remove_temporary_file_on_stop()
{
    struct sigaction action {};
    action.sa_handler = stop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);  // one stop at a time
    for (const int signal : kStopSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

}  // namespace calvaro
