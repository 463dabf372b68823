// Where the settings go on POSIX systems: the XDG configuration folder (on
// macOS, ~/Library/Preferences), and /usr and /opt as the system's folders.

#include "settings/settings_path.hpp"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#if defined(__APPLE__)
#include <cstdint>
#include <cstring>
#include <mach-o/dyld.h>
#endif

namespace fs = std::filesystem;

namespace calvaro {

namespace settings_place {

// A program installed for every user, under /usr or /opt.
bool in_system_folder(const SettingsPlaceInputs& inputs)
{
    const fs::path folder = inputs.executable.parent_path();
    // A relative folder is not taken for a system folder.
    if (!folder.has_root_directory())
        return false;
    // lexically_normal removes "." and ".." parts, so /usr/../home/bin counts as /home/bin. The
    // part compared is the first one after the root.
    const fs::path normal = folder.lexically_normal();
    auto part = normal.begin();
    if (part == normal.end() || ++part == normal.end())
        return false;
    return *part == "usr" || *part == "opt";
}

fs::path per_user_settings_path(const SettingsPlaceInputs& inputs)
{
#if defined(__APPLE__)
    const fs::path home = absolute_from(inputs, "HOME");
    return home.empty() ? home : home / "Library" / "Preferences" / "Calvaro" / "calvaro.INI";
#else
    // An absolute XDG_CONFIG_HOME comes first, then HOME/.config. Without an absolute home the
    // empty result makes settings_files_for use the file beside the program.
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

fs::path environment_value(std::string_view name)
{
    const std::string name_text(name);
    const char* value = std::getenv(name_text.c_str());
    // An empty variable is treated like an unset one.
    if (value != nullptr && *value != '\0')
        return value;
    if (name != "HOME")
        return {};
    // No HOME in the environment: the home folder of the user's account.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The buffer holds the strings that the passwd entry points into. Any failure, including a
    // buffer that is too small, gives an empty path.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

FileAccess real_access(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return FileAccess::Missing;
    // Making and renaming files in a folder needs both write and search permission, so both are
    // checked.
    const int mode = fs::is_directory(status) ? W_OK | X_OK : W_OK;
    return ::access(path.c_str(), mode) == 0 ? FileAccess::Writable : FileAccess::ReadOnly;
}

}  // namespace settings_place

fs::path executable_path()
{
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // The first call only reports the size needed; the second one fills the buffer.
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return {};
    // The buffer is cut at its first null character.
    buffer.resize(std::strlen(buffer.c_str()));
    std::error_code error;
    // canonical resolves links and ".." parts; if that fails, the unresolved path is kept.
    const fs::path resolved = fs::canonical(buffer, error);
    return error ? fs::path(buffer) : resolved;
#else
    std::error_code error;
    // Without a readable /proc/self/exe the path is empty, which callers treat as unknown.
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
#endif
}

}  // namespace calvaro
