/*
 * Chooses the settings file to load and the one to save from the program's path, environment and
 * file access, all passed in through SettingsPlaceInputs. settings_files_for weighs the file
 * beside the program against the per-user file that the system-specific settings_place functions
 * give, and settings_files feeds it the running program's values.
 */
#include "settings/settings_path.hpp"

#include "base/file_system.hpp"

#include <string>

namespace fs = std::filesystem;

namespace calvaro {

namespace settings_place {

// An empty or relative value gives an empty path, so no settings path is built relative to the
// working folder.
fs::path absolute_from(const SettingsPlaceInputs& inputs, std::string_view name)
{
    fs::path folder = inputs.environment(name);
    return folder.is_absolute() ? folder : fs::path();
}

}  // namespace settings_place

namespace {

FileAccess access_of(const SettingsPlaceInputs& inputs, const fs::path& path)
{
    // An empty path counts as missing without calling inputs.access.
    return path.empty() ? FileAccess::Missing : inputs.access(path);
}

}  // namespace

SettingsFiles settings_files_for(const SettingsPlaceInputs& inputs)
{
    const fs::path beside = inputs.executable.empty() ? fs::path() : settings_path_for(inputs.executable);
    const bool portable = !beside.empty() && !settings_place::in_system_folder(inputs) &&
                          access_of(inputs, inputs.executable.parent_path()) == FileAccess::Writable &&
                          access_of(inputs, beside) != FileAccess::ReadOnly;
    if (portable)
        return {beside, beside};
    const fs::path own = settings_place::per_user_settings_path(inputs);
    if (own.empty())
        return {beside, beside};
    // The per-user file is missing but one stands beside the program. For example, with
    // /home/u/bin/calvaro in a folder the user cannot write and /home/u/bin/calvaro.INI present,
    // the file beside the program is loaded and the per-user file is saved.
    if (access_of(inputs, own) == FileAccess::Missing && access_of(inputs, beside) != FileAccess::Missing)
        return {beside, own};
    return {own, own};
}

SettingsFiles settings_files()
{
    return settings_files_for({executable_path(), settings_place::environment_value, settings_place::real_access});
}

fs::path settings_path_for(const fs::path& executable)
{
    using NativeString = fs::path::string_type;
    const std::string_view ascii = file_system::path_separators();
    const NativeString separators(ascii.begin(), ascii.end());
    NativeString name = executable.native();
    const std::size_t separator = name.find_last_of(separators);
    const std::size_t dot = name.rfind(fs::path::value_type('.'));
    // Only a dot after the last separator starts an extension, so for example /opt/a.b/calvaro
    // gives /opt/a.b/calvaro.INI.
    if (dot != name.npos && (separator == name.npos || dot > separator))
        name.erase(dot);
    const std::string_view extension = ".INI";
    name += NativeString(extension.begin(), extension.end());
    return name;
}

fs::path settings_file_beside_program()
{
    const fs::path executable = executable_path();
    return executable.empty() ? executable : settings_path_for(executable);
}

}  // namespace calvaro
