#pragma once
// Names for the temporary files that new contents are written into before they
// take the place of a file, and the one such file a run has pending.

#include <filesystem>
#include <string>

namespace calvaro {

// A fresh, hidden name in target's folder, made from target's name and a random
// tag. Only the start of a long name is used, so that the temporary name stays
// within the longest name the system allows (255 bytes on common systems).
std::filesystem::path temporary_path_beside(const std::filesystem::path& target);
// The same for a path kept as the bytes the user gave, split into folder and
// file name as the system does.
std::string temporary_path_beside(const std::string& target);

// The temporary file that a list is being written into, kept where a signal
// handler can reach it: a program that is stopped by a signal removes it, so
// that no half-written file stays behind. One file is pending at a time; path
// must stay valid until it is withdrawn.
void set_pending_temporary_file(const char* path) noexcept;
// Withdraws path if it is the pending file (it was renamed or removed).
void withdraw_pending_temporary_file(const char* path) noexcept;
// Removes the pending file, if any. Safe to call from a signal handler: it only
// reads an atomic pointer and unlinks the path prepared beforehand.
void remove_pending_temporary_file() noexcept;

}  // namespace calvaro
