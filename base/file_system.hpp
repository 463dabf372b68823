#pragma once
// The few file operations the program needs, over the system's own calls:
// file_system_posix.cpp and file_system_windows.cpp. Paths that the user
// typed or the settings file holds are bytes; native_path turns them into the
// system's path (on Windows, the ANSI code page's characters as wide ones).
// Every function that fails returns an errno value, so that messages read the
// same on every system; 0 means success.

#include "base/file_kind.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro::file_system {

std::filesystem::path native_path(const std::string& bytes);
// A system path as the bytes native_path takes back: as it is on POSIX
// systems, in the ANSI code page on Windows (a character the code page lacks
// becomes "?", so that such a path fails to open rather than naming another).
std::string path_bytes(const std::filesystem::path& path);

// The characters that end a path's folder part on this system.
std::string_view path_separators();

// The system's folder for temporary files: the one TMPDIR names, or /tmp, on
// POSIX systems; the one GetTempPathW gives on Windows. Empty when the system
// gives none.
std::filesystem::path temporary_folder();

// What stands at a path, links followed.
FileKind kind_of(const std::filesystem::path& path);

// What tells files apart, whatever the path's spelling or letter case.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t links = 0;  // the file's hard links

    bool same_file_as(const Identity& other) const { return device == other.device && file == other.file; }
};
// Nothing when nothing stands at path (links followed).
std::optional<Identity> identity_of(const std::filesystem::path& path);

// Follows a chain of symbolic links to the path finally named, also when the
// link at its end points nowhere yet. A chain that loops fails with ELOOP.
int resolve_links(std::filesystem::path& path);

// 0 when the user may write the file at path, else the reason why not: a
// read-only file, one the user has no right to write, or (on Windows) one that
// another program holds open.
int write_permission_error(const std::filesystem::path& path);

// A file descriptor: the system's own, or on Windows the C runtime's over a
// file handle.
using Descriptor = int;
Descriptor descriptor_of(std::FILE* stream);

// What open_for_reading returns for a path that it does not take.
constexpr int kNotARegularFile = -1;
// Opens a file to be read. Without streams_allowed, only a regular file is
// taken, and it is opened without waiting for a writer; with it, a pipe or a
// character device too.
int open_for_reading(const std::filesystem::path& path, bool streams_allowed, Descriptor& fd);
// Creates a new file, to be written and read back, failing with EEXIST when
// one stands there. A private file is readable by its owner alone until it
// takes another file's permissions. It may be removed while it is open (a stop
// removes a pending temporary file).
int create_new(const std::filesystem::path& path, bool private_file, Descriptor& fd);
// Opens a file to be written from its start, created or emptied.
int open_for_writing(const std::filesystem::path& path, Descriptor& fd);

// The names of a folder's entries, "." and ".." left out, as bytes: as the
// system gives them on POSIX systems, in the ANSI code page on Windows (a
// character the code page lacks becomes "?"), as native_path takes paths.
int folder_entries(const std::filesystem::path& folder, std::vector<std::string>& names);

// Reads up to size bytes into buffer; 0 at the end.
int read_some(Descriptor fd, char* buffer, std::size_t size, std::size_t& got);
// Moves the place the next read starts from to offset counted from whence
// (SEEK_SET, SEEK_CUR or SEEK_END), and gives the new place in at. A pipe or
// a terminal fails with ESPIPE.
int seek(Descriptor fd, std::int64_t offset, int whence, std::int64_t& at);
// Writes all the bytes.
int write_all(Descriptor fd, std::string_view bytes);
// Puts what was written on the disk.
int sync(Descriptor fd);
int close(Descriptor fd);

// The new file at fd takes the old file's owner and group where the system
// allows, then its permissions; on Windows, the old file's hidden, system and
// not-indexed marks.
void take_owner_and_mode(Descriptor fd, const std::filesystem::path& old);
// Moves from over to, replacing what stands there.
int replace(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the folder's entries, a replacement among them, durable.
void sync_folder(const std::filesystem::path& folder);
int remove(const std::filesystem::path& path);
// Removes a file from a signal handler: one system call on a path prepared
// beforehand.
void remove_from_signal_handler(const std::filesystem::path::value_type* path) noexcept;

}  // namespace calvaro::file_system
