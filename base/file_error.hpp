#pragma once
// A file error, and the parts of its message: the path in double quotes and
// the system's reason.

#include "base/file_system.hpp"
#include "base/text.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace calvaro {

// A file could not be opened, read, written or closed; the message names the
// file and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A path or a name in double quotes, as a message shows it: printable, since
// it may come from a file (a settings file's path, an archive's member name).
inline std::string in_quotes(std::string_view path)
{
    std::string quoted = "\"";
    append_printable(quoted, path);
    quoted += '"';
    return quoted;
}

// The system's reason for an error number, or the file layer's own refusal
// of what is not a regular file.
inline std::string reason(int error)
{
    if (error == file_system::kNotARegularFile)
        return "it is not a regular file";
    return error != 0 ? std::strerror(error) : "unknown error";
}

}  // namespace calvaro
