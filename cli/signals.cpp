#include "signals.hpp"

#include "base/temporary_path.hpp"

#include <csignal>

namespace calvaro::cli {

namespace {

#ifdef _WIN32
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGBREAK};

extern "C" void stop(int signal)
{
    calvaro::remove_pending_temporary_file();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe throughout: an unlink of a path prepared beforehand, then
// the signal again with its default action (the handler was reset on entry).
extern "C" void stop(int signal)
{
    calvaro::remove_pending_temporary_file();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
}
#endif

}  // namespace

void remove_temporary_file_on_signals()
{
#ifdef _WIN32
    for (const int signal : kStopSignals)
        std::signal(signal, stop);
#else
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
#endif
}

}  // namespace calvaro::cli
