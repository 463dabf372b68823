#pragma once
// Windows only: files opened through the ANSI file functions, so that a path is
// taken as the bytes it is, in the system's ANSI code page, exactly as the user
// and the settings file give it.

#ifdef _WIN32

#include <cstdio>
#include <optional>
#include <string>

namespace calvaro::windows {

// The errno value that stands for a Windows error code, so that messages read
// as they do on other systems.
int errno_from(unsigned long error);

// What tells files apart: the volume and the file's index on it. Two paths name
// one file when these match, whatever their spelling or letter case.
struct FileIdentity {
    unsigned long volume = 0;
    unsigned long index_high = 0;
    unsigned long index_low = 0;
    unsigned long links = 0;  // the file's hard links

    bool same_file_as(const FileIdentity& other) const
    {
        return volume == other.volume && index_high == other.index_high && index_low == other.index_low;
    }
};
// Nothing when nothing can be opened at path.
std::optional<FileIdentity> file_identity(const std::string& path);

// How a file is opened: for reading an existing one, or for creating a new one
// (failing when one exists).
enum class OpenFor { Reading, CreatingNew };

// Opens path through CreateFileA as a binary stdio stream; on failure returns
// null and sets error to an errno value.
std::FILE* open_file(const std::string& path, OpenFor how, int& error);

// Moves from over to, replacing what stands there, and returns once the move
// is on the disk. 0 or an errno value.
int replace_file(const std::string& from, const std::string& to);

}  // namespace calvaro::windows

#endif
