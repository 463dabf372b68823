#pragma once
// Where the window program keeps its settings file: beside the program for a
// copy in a folder the user can write (a portable copy), otherwise in the
// user's own configuration folder.

#include <filesystem>
#include <functional>
#include <string_view>

namespace calvaro {

// What a path is to the user.
enum class FileAccess { Missing, ReadOnly, Writable };

// What the choice of the settings file depends on. settings_files() passes the
// running program's; tests pass their own.
struct SettingsPlaceInputs {
    // The program's own path; empty when it cannot be found.
    std::filesystem::path executable;
    // The value of an environment variable; empty when it is unset or empty.
    std::function<std::filesystem::path(std::string_view name)> environment;
    // Whether a file or folder exists and whether the user may write it (a
    // folder: create and rename files in it).
    std::function<FileAccess(const std::filesystem::path&)> access;
};

// The settings file that the start reads and the one that the close writes.
struct SettingsFiles {
    std::filesystem::path load;
    std::filesystem::path save;
};

// Beside the program (settings_path_for) when the program's folder can be
// written and so can the file, if it exists, unless the program stands in a
// system folder (under /usr or /opt; on Windows, under "Program Files"): such
// a copy always uses the per-user file, also for an administrator.
// Otherwise the per-user file: $XDG_CONFIG_HOME/calvaro/calvaro.INI, with
// ~/.config when XDG_CONFIG_HOME is unset, empty or relative (Windows:
// %APPDATA%\Calvaro\calvaro.INI; macOS: ~/Library/Preferences/Calvaro/calvaro.INI).
// While the per-user file does not exist, the file beside the program, when
// there is one, is read in its place (defaults that came with the program).
// Without a home folder the file beside the program is used either way.
SettingsFiles settings_files_for(const SettingsPlaceInputs& inputs);

// The running program's own path; empty when it cannot be found.
std::filesystem::path executable_path();

// The settings files of the running program.
SettingsFiles settings_files();

// The settings file of an executable: its extension (from the last "." after
// the last path separator) replaced by ".INI", or ".INI" appended.
std::filesystem::path settings_path_for(const std::filesystem::path& executable);

// The settings file beside the running program; empty when the program's own
// path cannot be found.
std::filesystem::path settings_file_beside_program();

// What differs between systems, in settings_path_posix.cpp and
// settings_path_windows.cpp.
namespace settings_place {

// A folder named in the environment; empty unless it is absolute.
std::filesystem::path absolute_from(const SettingsPlaceInputs& inputs, std::string_view name);
// A program whose settings do not belong beside it.
bool in_system_folder(const SettingsPlaceInputs& inputs);
// The user's own settings file; empty when there is no home folder to put it in.
std::filesystem::path per_user_settings_path(const SettingsPlaceInputs& inputs);
// The running program's environment and file access.
std::filesystem::path environment_value(std::string_view name);
FileAccess real_access(const std::filesystem::path& path);

}  // namespace settings_place

}  // namespace calvaro
