// The file replacement, with the choices of each of its callers (the list file
// and the settings file), in one table of cases. Whatever happens, the target
// holds either its old or its new contents, whole, and no temporary file stays.

#include "base/replace_file.hpp"
#include "base/temporary_path.hpp"
#include "conversion/list/output_file.hpp"
#include "settings/profile_file.hpp"

#include "support/ordinary_user.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace calvaro::test {
namespace {

const std::string kOld = "old contents\n";
const std::string kNew(64 * 1024, 'n');

struct Caller {
    const char* name;
    ReplaceOptions options;
};
const Caller kCallers[] = {{"list file", kListFileReplacement}, {"settings file", kSettingsFileReplacement}};

// How the replacement runs: in a child process, which may be an ordinary user
// (permissions stop nothing for root), may have a file size limit (a disk that
// fills up), may be stopped by a signal half-way through, and may give up
// half-way (as a run does that finds a fault in its history) as an ordinary user.
enum class Run { AsOrdinaryUser, AsThisUser, WithAFullDisk, StoppedHalfWay, GivenUpHalfWay };

// The child's temporary folder (TMPDIR), where a write in place holds what
// outgrows memory: inside the test's folder, so that a file left there shows.
fs::path temporary_folder_in(const fs::path& folder)
{
    return folder / "tmp";
}

std::string refused(ReplaceStep step, int error)
{
    return "refused: " + std::to_string(static_cast<int>(step)) + " " + std::strerror(error);
}

// What the child reports: "replaced", or the step and reason that refused it.
std::string replace_in_child(const fs::path& folder, const fs::path& target, ReplaceOptions options, Run how,
                             int& signal)
{
    return in_child_process(
        [&] {
            ::setenv("TMPDIR", temporary_folder_in(folder).c_str(), 1);
            if ((how == Run::AsOrdinaryUser || how == Run::GivenUpHalfWay) && !become_ordinary_user())
                return kNoOrdinaryUser;
            if (how == Run::WithAFullDisk) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (how == Run::StoppedHalfWay)
                remove_temporary_file_on_stop();
            try {
                FileReplacement replacement(target, options);
                replacement.write(std::string_view(kNew).substr(0, kNew.size() / 2));
                if (how == Run::StoppedHalfWay)
                    std::raise(SIGTERM);
                if (how == Run::GivenUpHalfWay)
                    return std::string("given up");
                replacement.write(std::string_view(kNew).substr(kNew.size() / 2));
                replacement.commit();
                return std::string("replaced");
            } catch (const ReplaceError& e) {
                return refused(e.step, e.error);
            }
        },
        &signal);
}

struct Case {
    const char* name;
    Run how;
    // Makes the files in the folder; returns the path to replace.
    std::function<fs::path(const fs::path& folder)> setup;
    // What each caller reports (list, settings), and what the target then holds.
    std::string list_report, settings_report;
    bool list_replaces, settings_replaces;
    int signal = 0;
    // Checked after the run, with the caller's index (0 list, 1 settings).
    std::function<void(const fs::path& folder, std::size_t caller)> check = {};
};

// A target that the ordinary user may write, in a folder where they may make no
// file.
fs::path in_an_unwritable_folder(const fs::path& folder)
{
    fs::create_directory(folder / "locked");
    write_file(folder / "locked/target", kOld);
    give_to_ordinary_user(folder / "locked/target");
    give_to_ordinary_user(folder / "locked");
    fs::permissions(folder / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec);
    return folder / "locked/target";
}

bool holds_temporary_file(const fs::path& folder)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".tmp")
            return true;
    return false;
}

TEST(FileReplacement, EveryCaseLeavesTheTargetWholeAndNoTemporaryFile)
{
    const std::string refused_write = refused(ReplaceStep::Write, EACCES);
    const Case cases[] = {
        {"a read-only target", Run::AsOrdinaryUser,
         [](const fs::path& folder) {
             write_file(folder / "target", kOld);
             fs::permissions(folder / "target", fs::perms::owner_read | fs::perms::group_read);
             give_to_ordinary_user(folder / "target");
             return folder / "target";
         },
         refused_write, refused_write, false, false},
        // The list is written in place; the settings are not risked half-written.
        {"an unwritable folder", Run::AsOrdinaryUser, in_an_unwritable_folder, "replaced", refused_write, true, false},
        // A run that fails part-way leaves a list written in place as it was.
        {"an unwritable folder, given up half-way", Run::GivenUpHalfWay, in_an_unwritable_folder, "given up",
         refused_write, false, false},
        {"hard links, given up half-way", Run::GivenUpHalfWay,
         [](const fs::path& folder) {
             write_file(folder / "target", kOld);
             fs::create_hard_link(folder / "target", folder / "other name");
             give_to_ordinary_user(folder / "target");
             return folder / "target";
         },
         "given up", "given up", false, false, 0,
         [](const fs::path& folder, std::size_t) { EXPECT_EQ(read_file(folder / "other name"), kOld); }},
        // The list shows under every name; the settings file's name gets a file of
        // its own.
        {"hard links", Run::AsThisUser,
         [](const fs::path& folder) {
             write_file(folder / "target", kOld);
             fs::create_hard_link(folder / "target", folder / "other name");
             return folder / "target";
         },
         "replaced", "replaced", true, true, 0,
         [](const fs::path& folder, std::size_t caller) {
             EXPECT_EQ(read_file(folder / "other name"), caller == 0 ? kNew : kOld);
         }},
        {"a symbolic link", Run::AsThisUser,
         [](const fs::path& folder) {
             write_file(folder / "real", kOld);
             fs::create_symlink("real", folder / "link");
             return folder / "link";
         },
         "replaced", "replaced", true, true, 0,
         [](const fs::path& folder, std::size_t) {
             EXPECT_TRUE(fs::is_symlink(folder / "link"));
             EXPECT_EQ(read_file(folder / "real"), kNew);
         }},
        {"another owner", Run::AsThisUser,
         [](const fs::path& folder) {
             write_file(folder / "target", kOld);
             fs::permissions(folder / "target", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             give_to_ordinary_user(folder / "target");
             return folder / "target";
         },
         "replaced", "replaced", true, true, 0,
         [](const fs::path& folder, std::size_t) {
             struct stat info {};
             ASSERT_EQ(::stat((folder / "target").c_str(), &info), 0);
             EXPECT_EQ(info.st_uid, ordinary_user().uid);
             EXPECT_EQ(info.st_gid, ordinary_user().gid);
             EXPECT_EQ(info.st_mode & 07777, 0640u);
         }},
        {"a stop half-way", Run::StoppedHalfWay,
         [](const fs::path& folder) {
             write_file(folder / "target", kOld);
             return folder / "target";
         },
         "", "", false, false, SIGTERM},
        {"a full disk", Run::WithAFullDisk,
         [](const fs::path& folder) {
             write_file(folder / "target", kOld);
             return folder / "target";
         },
         refused(ReplaceStep::Write, EFBIG), refused(ReplaceStep::Write, EFBIG), false, false},
    };
    for (const Case& c : cases) {
        for (std::size_t caller = 0; caller < std::size(kCallers); ++caller) {
            SCOPED_TRACE(std::string(c.name) + ", " + kCallers[caller].name);
            TempDir dir;
            give_to_ordinary_user(dir.path());
            fs::create_directory(temporary_folder_in(dir.path()));
            give_to_ordinary_user(temporary_folder_in(dir.path()));
            const fs::path target = c.setup(dir.path());
            int signal = 0;
            const std::string report = replace_in_child(dir.path(), target, kCallers[caller].options, c.how, signal);
            if (report == kNoOrdinaryUser)
                GTEST_SKIP() << report;
            EXPECT_EQ(report, caller == 0 ? c.list_report : c.settings_report);
            EXPECT_EQ(signal, c.signal);
            EXPECT_EQ(read_file(target), (caller == 0 ? c.list_replaces : c.settings_replaces) ? kNew : kOld);
            EXPECT_FALSE(holds_temporary_file(dir.path()));
            if (c.check)
                c.check(dir.path(), caller);
            // Let the folder go whoever made it.
            std::error_code ec;
            fs::permissions(dir.path() / "locked", fs::perms::owner_all, ec);
        }
    }
}

// A list written in place that outgrows memory is held in the system's
// temporary folder; a stop removes it there, as it removes the one beside a
// list file, and the list file stays as it was.
TEST(FileReplacement, AStopRemovesTheListHeldInTheTemporaryFolder)
{
    TempDir dir;
    give_to_ordinary_user(dir.path());
    const fs::path held_in = temporary_folder_in(dir.path());
    fs::create_directory(held_in);
    give_to_ordinary_user(held_in);
    const fs::path target = in_an_unwritable_folder(dir.path());
    int signal = 0;
    const std::string report = in_child_process(
        [&] {
            ::setenv("TMPDIR", held_in.c_str(), 1);
            if (!become_ordinary_user())
                return kNoOrdinaryUser;
            remove_temporary_file_on_stop();
            FileReplacement replacement(target, kListFileReplacement);
            replacement.write(std::string(kMostHeldInMemory + 1, 'n'));
            if (fs::is_empty(held_in))
                return std::string("not held in the temporary folder");
            std::raise(SIGTERM);
            return std::string("not stopped");
        },
        &signal);
    if (report == kNoOrdinaryUser)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(signal, SIGTERM);
    EXPECT_EQ(read_file(target), kOld);
    EXPECT_TRUE(fs::is_empty(held_in));
    EXPECT_FALSE(holds_temporary_file(dir.path()));
    std::error_code ec;
    fs::permissions(dir.path() / "locked", fs::perms::owner_all, ec);
}

}  // namespace
}  // namespace calvaro::test
