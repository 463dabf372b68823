#include <string_view>
#include <system_error>

#include "settings/settings_store.hpp"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <cstdint>
#include <cstring>
#include <mach-o/dyld.h>
#include <string>
#endif

namespace fs = std::filesystem;

namespace calvaro {
namespace {

fs::path executable_path()
{
#if defined(_WIN32)
    std::wstring buffer(MAX_PATH, L'\0');
    while (buffer.size() <= 32768) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);  // the name was cut: try a larger buffer
    }
    return {};
#elif defined(__APPLE__)
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return {};
    buffer.resize(std::strlen(buffer.c_str()));
    std::error_code error;
    const fs::path resolved = fs::canonical(buffer, error);
    return error ? fs::path(buffer) : resolved;
#else
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
#endif
}

}  // namespace

fs::path settings_path_for(const fs::path& executable)
{
    using Char = fs::path::value_type;
#ifdef _WIN32
    constexpr const Char* separators = L"\\/:";
#else
    constexpr const Char* separators = "/";
#endif
    fs::path::string_type name = executable.native();
    const std::size_t separator = name.find_last_of(separators);
    const std::size_t dot = name.rfind(Char('.'));
    if (dot != name.npos && (separator == name.npos || dot > separator))
        name.erase(dot);
    for (const char c : std::string_view(".INI"))
        name += Char(c);
    return name;
}

fs::path settings_file_path()
{
    const fs::path executable = executable_path();
    return executable.empty() ? executable : settings_path_for(executable);
}

}  // namespace calvaro
