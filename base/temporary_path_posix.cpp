// Stops on POSIX systems: the signals whose default action ends the program
// and that come from outside it, or from a limit it reaches.

#include "base/temporary_path.hpp"

#include <csignal>

namespace calvaro {

namespace {

// Every signal that ends the program by default and is no fault of its own
// code: asked to stop (interrupt and quit from the terminal, terminate, hang-up,
// the user signals), a pipe whose reader has gone, a limit of the file size or
// of the processor time, and timers that nobody here set. A crash (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) is left to end the program as it is, with
// nothing run in a state that may be broken; SIGKILL and SIGSTOP cannot be
// caught.
constexpr int kStopSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGXFSZ,
                                SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2};

// Async-signal-safe throughout: an unlink of a path prepared beforehand, then
// the signal again with its default action (the handler was reset on entry),
// so that the program ends with the status its caller expects (143 for
// SIGTERM, for one). A SIGPIPE or SIGXFSZ that a write raised ends the
// program the same way, before the write returns.
extern "C" void stop(int signal)
{
    remove_pending_temporary_files();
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
    // Only a signal with its default action is taken over: one that the program
    // was started with ignored (as under nohup, or SIGPIPE ignored by its
    // parent) stays ignored, and one that a library set a handler for (a
    // profiler's SIGPROF) keeps it.
    for (const int signal : kStopSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && (old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL)
            sigaction(signal, &action, nullptr);
    }
}

}  // namespace calvaro
