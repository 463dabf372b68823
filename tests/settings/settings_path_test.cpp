/*
 * Tests where the settings file is loaded from and saved to. inputs_on makes a SettingsPlaceInputs
 * from an executable path and two lookups backed by maps: one for environment variables and one
 * for the access the user has to a path. settings_files_for therefore runs against a made-up
 * machine rather than the real one. Separate tables for Linux-like systems and for Windows compare
 * the load and save paths it returns. Further cases check how settings_path_for turns a program's
 * name into a settings name, and what settings_file_beside_program gives for the running test
 * binary.
 */
#include "settings/settings_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace calvaro {
namespace {

using Paths = std::map<std::filesystem::path, FileAccess>;
using Environment = std::map<std::string, std::filesystem::path, std::less<>>;

// A made-up machine: what exists there, what the user may write, and the environment.
SettingsPlaceInputs inputs_on(const std::filesystem::path& executable, const Paths& paths,
                              const Environment& environment)
{
    // The lambdas capture the maps by value, so the returned inputs stay usable after the caller's
    // maps are gone.
    return {executable,
            [environment](std::string_view name) {
                const auto found = environment.find(name);
                // An unset variable reads as an empty path, the same as one set to empty, so the
                // code under test sees no difference between them.
                return found == environment.end() ? std::filesystem::path() : found->second;
            },
            [paths](const std::filesystem::path& path) {
                const auto found = paths.find(path);
                // A path that is not listed reads as Missing, so a case lists only the folders and
                // files that exist.
                return found == paths.end() ? FileAccess::Missing : found->second;
            }};
}

#if !defined(_WIN32) && !defined(__APPLE__)

TEST(SettingsPlace, FollowsTheProgramsFolderAndTheEnvironment)
{
    constexpr FileAccess kWritable = FileAccess::Writable;
    constexpr FileAccess kReadOnly = FileAccess::ReadOnly;
    const Environment home{{"HOME", "/home/me"}};
    const Environment xdg_set{{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "/home/me/settings"}};
    const Environment xdg_empty{{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", ""}};
    const Environment xdg_relative{{"HOME", "/home/me"}, {"XDG_CONFIG_HOME", "settings"}};
    // own is the per-user file under HOME/.config, and beside is the file next to the portable
    // executable, named by appending .INI.
    const std::filesystem::path own = "/home/me/.config/calvaro/calvaro.INI";
    const std::filesystem::path portable = "/home/me/calvaro/calvaro";
    const std::filesystem::path beside = "/home/me/calvaro/calvaro.INI";

    // what names the case in failure messages. paths lists each existing folder or file with the
    // user's access to it. load and save are the files expected.
    struct Case {
        const char* what;
        std::filesystem::path executable;
        Paths paths;
        Environment environment;
        std::filesystem::path load, save;
    };
    // A file beside the program is expected to be saved only when its folder is writable, even if
    // the file itself is writable. A read-only file beside it is loaded until the user's own file
    // exists; after that, own is used for both, even when own is read-only. With no HOME there is
    // no per-user place, so beside is used. A relative XDG_CONFIG_HOME is ignored. /usrlocal is
    // not taken for a system folder.
    const Case cases[] = {
        // A portable copy keeps its file beside it.
        {"writable folder, no file yet", portable, {{"/home/me/calvaro", kWritable}}, home, beside, beside},
        {"writable folder and file",
         portable,
         {{"/home/me/calvaro", kWritable}, {beside, kWritable}},
         home,
         beside,
         beside},
        {"any folder the user can write",
         "/home/me/usr/opt/calvaro",
         {{"/home/me/usr/opt", kWritable}},
         home,
         "/home/me/usr/opt/calvaro.INI",
         "/home/me/usr/opt/calvaro.INI"},
        {"a name that only starts like a system folder",
         "/usrlocal/calvaro",
         {{"/usrlocal", kWritable}},
         home,
         "/usrlocal/calvaro.INI",
         "/usrlocal/calvaro.INI"},
        // A copy that cannot keep its file beside it uses the user's own.
        {"read-only file in a writable folder, first start",
         portable,
         {{"/home/me/calvaro", kWritable}, {beside, kReadOnly}},
         home,
         beside,
         own},
        {"read-only file in a writable folder, later starts",
         portable,
         {{"/home/me/calvaro", kWritable}, {beside, kReadOnly}, {own, kWritable}},
         home,
         own,
         own},
        {"read-only folder, no file", portable, {{"/home/me/calvaro", kReadOnly}}, home, own, own},
        {"read-only folder with the packager's defaults",
         portable,
         {{"/home/me/calvaro", kReadOnly}, {beside, kWritable}},
         home,
         beside,
         own},
        {"read-only folder, the user's own file exists",
         portable,
         {{"/home/me/calvaro", kReadOnly}, {beside, kReadOnly}, {own, kReadOnly}},
         home,
         own,
         own},
        // Where the user's own file is.
        {"XDG_CONFIG_HOME set",
         portable,
         {{"/home/me/calvaro", kReadOnly}},
         xdg_set,
         "/home/me/settings/calvaro/calvaro.INI",
         "/home/me/settings/calvaro/calvaro.INI"},
        {"XDG_CONFIG_HOME empty", portable, {{"/home/me/calvaro", kReadOnly}}, xdg_empty, own, own},
        {"XDG_CONFIG_HOME unset", portable, {}, home, own, own},
        {"XDG_CONFIG_HOME relative", portable, {{"/home/me/calvaro", kReadOnly}}, xdg_relative, own, own},
        {"no home folder at all", portable, {{"/home/me/calvaro", kReadOnly}}, {}, beside, beside},
        {"program's own path unknown", {}, {}, home, own, own},
        // An installed copy never writes beside itself, even for root.
        {"/usr/bin, writable by root", "/usr/bin/calvaro", {{"/usr/bin", kWritable}}, home, own, own},
        {"/usr/bin with the packager's defaults",
         "/usr/bin/calvaro",
         {{"/usr/bin", kReadOnly}, {"/usr/bin/calvaro.INI", kReadOnly}},
         home,
         "/usr/bin/calvaro.INI",
         own},
        {"/usr/local/bin", "/usr/local/bin/calvaro", {{"/usr/local/bin", kWritable}}, home, own, own},
        {"/opt",
         "/opt/calvaro/calvaro",
         {{"/opt/calvaro", kWritable}},
         xdg_set,
         "/home/me/settings/calvaro/calvaro.INI",
         "/home/me/settings/calvaro/calvaro.INI"},
    };
    for (const Case& c : cases) {
        // Each case builds fresh inputs from its own maps, so no case sees another's paths or
        // environment.
        const SettingsFiles files = settings_files_for(inputs_on(c.executable, c.paths, c.environment));
        EXPECT_EQ(files.load, c.load) << c.what;
        EXPECT_EQ(files.save, c.save) << c.what;
    }
}

#endif

#ifdef _WIN32

TEST(SettingsPlace, FollowsTheProgramsFolderAndAppData)
{
    // TEMP ends in a backslash, and the Tempo case expects a sibling folder whose name merely
    // starts like it to keep its file beside the program.
    const Environment app_data{{"APPDATA", L"C:\\Users\\me\\AppData\\Roaming"},
                               {"TEMP", L"C:\\Users\\me\\AppData\\Local\\Temp\\"}};
    // Every case that cannot keep its file beside the program expects this file under APPDATA's
    // Calvaro folder.
    const std::filesystem::path own = L"C:\\Users\\me\\AppData\\Roaming\\Calvaro\\calvaro.INI";
    struct Case {
        const char* what;
        std::filesystem::path executable;
        Paths paths;
        std::filesystem::path load, save;
    };
    // Program Files folders and the temporary folder are expected to match in any letter case and
    // by whole folder names. These copies use own even when their folder is writable, while a name
    // such as Program Filesystem keeps its file beside the program.
    const Case cases[] = {
        {"portable copy",
         L"D:\\Tools\\Calvaro\\calvaro.exe",
         {{L"D:\\Tools\\Calvaro", FileAccess::Writable}},
         L"D:\\Tools\\Calvaro\\calvaro.INI",
         L"D:\\Tools\\Calvaro\\calvaro.INI"},
        {"read-only folder",
         L"D:\\Tools\\Calvaro\\calvaro.exe",
         {{L"D:\\Tools\\Calvaro", FileAccess::ReadOnly}},
         own,
         own},
        {"Program Files",
         L"C:\\Program Files\\Calvaro\\calvaro.exe",
         {{L"C:\\Program Files\\Calvaro", FileAccess::Writable}},
         own,
         own},
        {"Program Files (x86), any letter case",
         L"C:\\PROGRAM FILES (X86)\\Calvaro\\calvaro.exe",
         {{L"C:\\PROGRAM FILES (X86)\\Calvaro", FileAccess::Writable}},
         own,
         own},
        // Explorer runs a program started from inside a .zip from a folder
        // of its own in the temporary folder, which it empties later.
        {"inside the temporary folder, any letter case",
         L"c:\\users\\ME\\appdata\\local\\temp\\Temp1_calvaro.zip\\calvaro.exe",
         {{L"c:\\users\\ME\\appdata\\local\\temp\\Temp1_calvaro.zip", FileAccess::Writable}},
         own,
         own},
        {"a folder beside the temporary folder",
         L"C:\\Users\\me\\AppData\\Local\\Tempo\\calvaro.exe",
         {{L"C:\\Users\\me\\AppData\\Local\\Tempo", FileAccess::Writable}},
         L"C:\\Users\\me\\AppData\\Local\\Tempo\\calvaro.INI",
         L"C:\\Users\\me\\AppData\\Local\\Tempo\\calvaro.INI"},
        {"a name that only starts like Program Files",
         L"D:\\Program Filesystem\\calvaro.exe",
         {{L"D:\\Program Filesystem", FileAccess::Writable}},
         L"D:\\Program Filesystem\\calvaro.INI",
         L"D:\\Program Filesystem\\calvaro.INI"},
    };
    for (const Case& c : cases) {
        // All cases share one environment, so only the executable and the paths vary.
        const SettingsFiles files = settings_files_for(inputs_on(c.executable, c.paths, app_data));
        EXPECT_EQ(files.load, c.load) << c.what;
        EXPECT_EQ(files.save, c.save) << c.what;
    }
}

#endif

TEST(SettingsPath, ExtensionIsReplacedOrAppended)
{
    struct Case {
        std::filesystem::path executable, settings;
    };
    // Only the last extension of the file name is replaced, as in calvaro.bin.old giving
    // calvaro.bin.INI. A dot in a folder name does not count. A name with no extension gets .INI
    // appended, and a trailing dot is replaced as an empty extension.
    const Case cases[] = {
        {"/usr/bin/calvaro", "/usr/bin/calvaro.INI"},
        {"/opt/tools/convert.exe", "/opt/tools/convert.INI"},
        {"/home/x.y/calvaro", "/home/x.y/calvaro.INI"},
        {"/home/x.y/calvaro.bin.old", "/home/x.y/calvaro.bin.INI"},
        {"calvaro", "calvaro.INI"},
        {"/opt/calvaro.", "/opt/calvaro.INI"},
#ifdef _WIN32
        {"C:\\Tools\\convert.exe", "C:\\Tools\\convert.INI"},
        {"C:\\x.y\\calvaro", "C:\\x.y\\calvaro.INI"},
#endif
    };
    // Comparing native() strings requires the exact expected text; comparing paths would treat
    // some different spellings as equal.
    for (const Case& c : cases)
        EXPECT_EQ(settings_path_for(c.executable).native(), c.settings.native());
}

TEST(SettingsPath, RunningProgramHasItsSettingsFileBesideIt)
{
    // This runs against the real test binary, so the result depends on where the tests were built.
    const std::filesystem::path file = settings_file_beside_program();
    EXPECT_TRUE(file.is_absolute()) << file;
    // The binary's own name with its extension replaced by .INI.
    EXPECT_EQ(file.filename(), "calvaro_settings_tests.INI");
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path())) << file;
}

}  // namespace
}  // namespace calvaro
