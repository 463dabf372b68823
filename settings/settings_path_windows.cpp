// Where the settings go on Windows: %APPDATA%\\Calvaro, with the "Program
// Files" folders and the temporary folder as the system's folders.

#include "settings/settings_path.hpp"

#include "base/text.hpp"

#include <io.h>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <windows.h>

namespace fs = std::filesystem;

namespace calvaro {

namespace settings_place {

namespace {

// "Program Files", or one of its variants such as "Program Files (x86)".
bool names_program_files(std::wstring_view name)
{
    constexpr std::wstring_view kProgramFiles = L"Program Files";
    if (name.size() < kProgramFiles.size() ||
        !calvaro::equal_ignoring_case(name.substr(0, kProgramFiles.size()), kProgramFiles))
        return false;
    return name.size() == kProgramFiles.size() || name.substr(kProgramFiles.size(), 2) == L" (";
}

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
        if (part == normal_folder.end() ||
            !calvaro::equal_ignoring_case(std::wstring_view(part->native()), std::wstring_view(base_part.native())))
            return false;
        ++part;
    }
    return true;
}

}  // namespace

// A program under one of the "Program Files" folders, or in the temporary
// folder, where Explorer runs a program started from inside a .zip, and which
// it empties later.
bool in_system_folder(const SettingsPlaceInputs& inputs)
{
    const fs::path folder = inputs.executable.parent_path();
    for (const fs::path& part : folder)
        if (names_program_files(part.native()))
            return true;
    return inside(folder, absolute_from(inputs, "TEMP")) || inside(folder, absolute_from(inputs, "TMP"));
}

fs::path per_user_settings_path(const SettingsPlaceInputs& inputs)
{
    const fs::path base = absolute_from(inputs, "APPDATA");
    return base.empty() ? base : base / L"Calvaro" / L"calvaro.INI";
}

fs::path environment_value(std::string_view name)
{
    const std::wstring wide_name(name.begin(), name.end());
    const wchar_t* value = _wgetenv(wide_name.c_str());
    return value != nullptr ? fs::path(value) : fs::path();
}

FileAccess real_access(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return FileAccess::Missing;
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
}

}  // namespace settings_place

fs::path executable_path()
{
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
}

}  // namespace calvaro
