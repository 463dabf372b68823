#pragma once
// Names for the temporary files that new contents are written into before they
// take the place of a file, and the ones a program has pending.

#include <filesystem>

namespace calvaro {

// A fresh, hidden name in folder (target's own, or the system's temporary
// folder), made from target's name and a random tag.
// Only the start of a long name is used, so that the temporary name stays
// within the longest name the system allows (255 bytes on common systems).
std::filesystem::path temporary_path_in(const std::filesystem::path& folder, const std::filesystem::path& target);

// The temporary files that new contents are being written into, kept where a
// signal handler can reach them: a program that is stopped removes them, so
// that no half-written file stays behind. Several can be pending at once (a
// run's list file and the edits file it stores answers in); each path must
// stay valid until it is withdrawn. Up to kMostPendingTemporaryFiles are kept;
// a file past that is not removed by a stop, but is still removed by its own
// replacement when that ends without a commit.
using NativeChar = std::filesystem::path::value_type;
inline constexpr int kMostPendingTemporaryFiles = 8;
void set_pending_temporary_file(const NativeChar* path) noexcept;
// Withdraws path if it is pending (it was renamed or removed).
void withdraw_pending_temporary_file(const NativeChar* path) noexcept;
// Removes every pending file. Safe to call from a signal handler: it only
// reads atomic pointers and removes the paths prepared beforehand.
void remove_pending_temporary_files() noexcept;

// From now on, a stop removes the pending temporary files, and the program then
// ends as that stop would have ended it. On POSIX systems the stops are the
// signals that end a program by default and are no crash: SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF,
// SIGUSR1 and SIGUSR2 (one that the program was started with ignored, as
// under nohup, stays ignored, and one with a handler already keeps it); on
// Windows, the console's control events (Ctrl-C, Ctrl-Break, a closed
// console, a logoff, a shutdown).
void remove_temporary_file_on_stop();

}  // namespace calvaro
