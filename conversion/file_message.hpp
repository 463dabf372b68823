#pragma once
// The parts of a file error's message: the path in double quotes and the
// system's reason.

#include <cstring>
#include <string>

namespace calvaro {

inline std::string in_quotes(const std::string& path)
{
    return "\"" + path + "\"";
}

inline std::string reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

}  // namespace calvaro
