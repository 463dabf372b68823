#include "settings/settings_path.hpp"

#include "base/text.hpp"

#include <string>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>
#if defined(__APPLE__)
#include <cstdint>
#include <cstring>
#include <mach-o/dyld.h>
#endif
#endif

namespace fs = std::filesystem;

namespace calvaro {
namespace {

using Char = fs::path::value_type;
using NativeString = fs::path::string_type;

NativeString native_text(std::string_view ascii)
{
    return NativeString(ascii.begin(), ascii.end());
}

#if defined(_WIN32)
// "Program Files", or one of its variants such as "Program Files (x86)".
bool names_program_files(std::wstring_view name)
{
    constexpr std::wstring_view kProgramFiles = L"Program Files";
    if (name.size() < kProgramFiles.size() ||
        !calvaro::equal_ignoring_ascii_case(name.substr(0, kProgramFiles.size()), kProgramFiles))
        return false;
    return name.size() == kProgramFiles.size() || name.substr(kProgramFiles.size(), 2) == L" (";
}
#endif

// A folder named in the environment counts only when it is absolute.
fs::path absolute_from(const SettingsPlaceInputs& inputs, std::string_view name)
{
    fs::path folder = inputs.environment(name);
    return folder.is_absolute() ? folder : fs::path();
}

#if defined(_WIN32)
// Whether folder is base or stands inside it, in any letter case.
bool inside(const fs::path& folder, const fs::path& base)
{
    if (base.empty())
        return false;
    const fs::path normal_folder = folder.lexically_normal();
    const fs::path normal_base = base.lexically_normal();
    auto part = normal_folder.begin();
    for (const fs::path& base_part : normal_base) {
        if (base_part.empty())
            continue;  // a trailing separator
        if (part == normal_folder.end() || !calvaro::equal_ignoring_ascii_case(std::wstring_view(part->native()),
                                                                               std::wstring_view(base_part.native())))
            return false;
        ++part;
    }
    return true;
}
#endif

// A program whose settings do not belong beside it: one installed for every
// user, under /usr or /opt, or under one of Windows's "Program Files" folders
// ("Program Files (x86)" too); and on Windows one in the temporary folder,
// where Explorer runs a program started from inside a .zip, and which it
// empties later.
bool in_system_folder(const SettingsPlaceInputs& inputs)
{
    const fs::path folder = inputs.executable.parent_path();
#if defined(_WIN32)
    for (const fs::path& part : folder)
        if (names_program_files(part.native()))
            return true;
    return inside(folder, absolute_from(inputs, "TEMP")) || inside(folder, absolute_from(inputs, "TMP"));
#else
    if (!folder.has_root_directory())
        return false;
    const fs::path normal = folder.lexically_normal();
    auto part = normal.begin();
    if (part == normal.end() || ++part == normal.end())
        return false;
    return *part == "usr" || *part == "opt";
#endif
}

// The user's own settings file; empty when there is no home folder to put it in.
fs::path per_user_settings_path(const SettingsPlaceInputs& inputs)
{
#if defined(_WIN32)
    const fs::path base = absolute_from(inputs, "APPDATA");
    return base.empty() ? base : base / L"Calvaro" / L"calvaro.INI";
#elif defined(__APPLE__)
    const fs::path home = absolute_from(inputs, "HOME");
    return home.empty() ? home : home / "Library" / "Preferences" / "Calvaro" / "calvaro.INI";
#else
    fs::path base = absolute_from(inputs, "XDG_CONFIG_HOME");
    if (base.empty()) {
        const fs::path home = absolute_from(inputs, "HOME");
        if (home.empty())
            return home;
        base = home / ".config";
    }
    return base / "calvaro" / "calvaro.INI";
#endif
}

FileAccess access_of(const SettingsPlaceInputs& inputs, const fs::path& path)
{
    return path.empty() ? FileAccess::Missing : inputs.access(path);
}

fs::path environment_value(std::string_view name)
{
#if defined(_WIN32)
    const std::wstring wide_name(name.begin(), name.end());
    const wchar_t* value = _wgetenv(wide_name.c_str());
    return value != nullptr ? fs::path(value) : fs::path();
#else
    const std::string name_text(name);
    const char* value = std::getenv(name_text.c_str());
    if (value != nullptr && *value != '\0')
        return value;
    if (name != "HOME")
        return {};
    // No HOME in the environment: the home folder of the user's account.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
#endif
}

FileAccess real_access(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return FileAccess::Missing;
#if defined(_WIN32)
    if (fs::is_directory(status)) {
        // Folders carry no usable read-only mark, and access checks miss their
        // access lists: a folder is writable when a file can be made in it
        // (and it is gone again as soon as it is closed).
        const fs::path probe = path / (L"calvaro-write-test-" + std::to_wstring(GetCurrentProcessId()) + L".tmp");
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return FileAccess::ReadOnly;
        CloseHandle(file);
        return FileAccess::Writable;
    }
    // A file's read-only mark is what a write meets.
    return _waccess(path.c_str(), 2) == 0 ? FileAccess::Writable : FileAccess::ReadOnly;
#else
    const int mode = fs::is_directory(status) ? W_OK | X_OK : W_OK;
    return ::access(path.c_str(), mode) == 0 ? FileAccess::Writable : FileAccess::ReadOnly;
#endif
}

}  // namespace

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

SettingsFiles settings_files_for(const SettingsPlaceInputs& inputs)
{
    const fs::path beside = inputs.executable.empty() ? fs::path() : settings_path_for(inputs.executable);
    const bool portable = !beside.empty() && !in_system_folder(inputs) &&
                          access_of(inputs, inputs.executable.parent_path()) == FileAccess::Writable &&
                          access_of(inputs, beside) != FileAccess::ReadOnly;
    if (portable)
        return {beside, beside};
    const fs::path own = per_user_settings_path(inputs);
    if (own.empty())
        return {beside, beside};
    if (access_of(inputs, own) == FileAccess::Missing && access_of(inputs, beside) != FileAccess::Missing)
        return {beside, own};
    return {own, own};
}

SettingsFiles settings_files()
{
    return settings_files_for({executable_path(), environment_value, real_access});
}

fs::path settings_path_for(const fs::path& executable)
{
#ifdef _WIN32
    const NativeString separators = native_text("\\/:");
#else
    const NativeString separators = native_text("/");
#endif
    NativeString name = executable.native();
    const std::size_t separator = name.find_last_of(separators);
    const std::size_t dot = name.rfind(Char('.'));
    if (dot != name.npos && (separator == name.npos || dot > separator))
        name.erase(dot);
    name += native_text(".INI");
    return name;
}

fs::path settings_file_beside_program()
{
    const fs::path executable = executable_path();
    return executable.empty() ? executable : settings_path_for(executable);
}

}  // namespace calvaro
