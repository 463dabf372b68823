// The stops that remove the pending temporary file, tested in a child process
// with a replacement under way: a write to a pipe whose reader has gone ends
// the program by SIGPIPE with the file removed; a signal the program was
// started with ignored stays ignored, one with a handler keeps it, and a crash
// is no stop.

#include "base/replace_file.hpp"
#include "base/temporary_path.hpp"

#include "support/ordinary_user.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace calvaro::test {
namespace {

const std::string kOld = "old contents\n";

// In a child process: stops taken over, a new target pending in its temporary
// file, then a byte written to a pipe that nobody reads.
std::string write_to_a_broken_pipe(const fs::path& target, bool started_ignoring_it, int& signal)
{
    return in_child_process(
        [&] {
            if (started_ignoring_it)
                std::signal(SIGPIPE, SIG_IGN);
            remove_temporary_file_on_stop();
            int pipe[2];
            if (::pipe(pipe) != 0)
                return std::string("no pipe");
            ::close(pipe[0]);
            FileReplacement replacement(target, ReplaceOptions{});
            replacement.write("new contents\n");
            errno = 0;
            const bool failed = ::write(pipe[1], "x", 1) < 0;
            return std::string(failed && errno == EPIPE ? "EPIPE" : "written");
        },
        &signal);
}

TEST(StopSignals, ABrokenPipeEndsTheProgramWithoutItsTemporaryFile)
{
    TempDir dir;
    write_file(dir.file("target"), kOld);
    int signal = 0;
    EXPECT_EQ(write_to_a_broken_pipe(dir.file("target"), false, signal), "");
    EXPECT_EQ(signal, SIGPIPE);
    EXPECT_EQ(read_file(dir.file("target")), kOld);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"target"});
}

// As under a parent that ignores SIGPIPE: the write fails with EPIPE and the
// program goes on (here to drop its replacement).
TEST(StopSignals, ASignalStartedIgnoredStaysIgnored)
{
    TempDir dir;
    write_file(dir.file("target"), kOld);
    int signal = 0;
    EXPECT_EQ(write_to_a_broken_pipe(dir.file("target"), true, signal), "EPIPE");
    EXPECT_EQ(signal, 0);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"target"});
}

// A run stores the prompt's answers in the edits file while its list is still
// being written: both temporary files are pending at once, and a stop removes
// both. One that was committed before the stop is no longer pending, and one
// withdrawn in between leaves the others pending.
TEST(StopSignals, AStopRemovesEveryPendingTemporaryFile)
{
    TempDir dir;
    for (const char* name : {"list.lcd", "edits.txt", "settings.ini", "dropped"})
        write_file(dir.file(name), kOld);
    int signal = 0;
    const std::string report = in_child_process(
        [&] {
            remove_temporary_file_on_stop();
            FileReplacement list(dir.file("list.lcd"), ReplaceOptions{});
            list.write("new list\n");
            {
                FileReplacement dropped(dir.file("dropped"), ReplaceOptions{});
                dropped.write("never committed\n");
            }
            FileReplacement edits(dir.file("edits.txt"), ReplaceOptions{});
            edits.write("new edits\n");
            FileReplacement settings(dir.file("settings.ini"), ReplaceOptions{});
            settings.write("new settings\n");
            settings.commit();
            if (names_in(dir.path()).size() != 6)
                return std::string("the two temporary files are not there");
            std::raise(SIGTERM);
            return std::string("not stopped");
        },
        &signal);
    EXPECT_EQ(report, "");
    EXPECT_EQ(signal, SIGTERM);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"dropped", "edits.txt", "list.lcd", "settings.ini"}));
    EXPECT_EQ(read_file(dir.file("list.lcd")), kOld);
    EXPECT_EQ(read_file(dir.file("edits.txt")), kOld);
    EXPECT_EQ(read_file(dir.file("settings.ini")), "new settings\n");
}

volatile std::sig_atomic_t handled = 0;

extern "C" void note_signal(int)
{
    handled = 1;
}

// A signal that something set a handler for before (a profiler's SIGPROF)
// keeps it; the crash signals keep whatever action they had.
TEST(StopSignals, AHandlerSetBeforeAndTheCrashSignalsAreLeftAlone)
{
    const std::string report = in_child_process([] {
        std::signal(SIGUSR1, note_signal);
        struct sigaction segv_before {
        }, abort_before{};
        sigaction(SIGSEGV, nullptr, &segv_before);
        sigaction(SIGABRT, nullptr, &abort_before);
        remove_temporary_file_on_stop();
        std::raise(SIGUSR1);
        struct sigaction segv_after {
        }, abort_after{};
        sigaction(SIGSEGV, nullptr, &segv_after);
        sigaction(SIGABRT, nullptr, &abort_after);
        return std::string(handled ? "handled" : "not handled") +
               (segv_after.sa_handler == segv_before.sa_handler && abort_after.sa_handler == abort_before.sa_handler
                    ? ", crashes left alone"
                    : ", crashes taken over");
    });
    EXPECT_EQ(report, "handled, crashes left alone");
}

}  // namespace
}  // namespace calvaro::test
