#pragma once
// A file error, and the parts of its message: the path in double quotes and
// the system's reason.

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

inline std::string in_quotes(const std::string& path)
{
    return "\"" + path + "\"";
}

inline std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

}  // namespace calvaro
