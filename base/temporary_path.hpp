#pragma once
// Names for the temporary files that new contents are written into before they
// take the place of a file, and the one such file a run has pending.

#include <filesystem>

namespace calvaro {

// A fresh, hidden name in folder (target's own, or the system's temporary
// folder), made from target's name and a random tag.
// Only the start of a long name is used, so that the temporary name stays
// within the longest name the system allows (255 bytes on common systems).
std::filesystem::path temporary_path_in(const std::filesystem::path& folder, const std::filesystem::path& target);

// The temporary file that new contents are being written into, kept where a
// signal handler can reach it: a program that is stopped removes it, so that no
// half-written file stays behind. One file is pending at a time; path must
// stay valid until it is withdrawn.
using NativeChar = std::filesystem::path::value_type;
void set_pending_temporary_file(const NativeChar* path) noexcept;
// Withdraws path if it is the pending file (it was renamed or removed).
void withdraw_pending_temporary_file(const NativeChar* path) noexcept;
// Removes the pending file, if any. Safe to call from a signal handler: it only
// reads an atomic pointer and removes the path prepared beforehand.
void remove_pending_temporary_file() noexcept;

// From now on, a stop removes the pending temporary file, and the program then
// ends as that stop would have ended it. On POSIX systems the stops are the
// signals that end a program by default and are no crash: SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF,
// SIGUSR1 and SIGUSR2 (one that the program was started with ignored, as
// under nohup, stays ignored, and one with a handler already keeps it); on
// Windows, the console's control events (Ctrl-C, Ctrl-Break, a closed
// console, a logoff, a shutdown).
void remove_temporary_file_on_stop();

}  // namespace calvaro
