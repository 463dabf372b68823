/*
 * Tests OutputFile, which writes a list file and puts it in place on commit(), using real files in
 * a TempDir. While it writes, a temporary file sits beside the list. Destroying an OutputFile
 * without commit() leaves the earlier list and no temporary file. commit() replaces the list
 * through a symbolic link and keeps the target's permissions, and it writes a device directly. A
 * failure throws FileError with the quoted path and the system's reason.
 * remove_pending_temporary_files() can delete the pending temporary file from outside, and one
 * test runs as an ordinary user so that permissions apply.
 */
#include "base/files.hpp"
#include "base/temporary_path.hpp"
#include "conversion/list/output_file.hpp"

#include "support/temp_dir.hpp"
#ifndef _WIN32
#include "support/ordinary_user.hpp"
#endif

#include <gtest/gtest.h>

#include <filesystem>

using namespace calvaro;
using calvaro::test::read_file;
using calvaro::test::TempDir;
using calvaro::test::write_file;
namespace fs = std::filesystem;

namespace {

// Counts only the entries directly in dir, not those in subfolders; the tests use it to tell
// whether a temporary file was left beside the list.
std::size_t files_in(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(OutputFile, AnUncommittedRunKeepsTheOldListAndLeavesNoTemporaryFile)
{
    TempDir dir;
    write_file(dir.file("list.lcd"), "old list");
    {
        // The history path names a file that is never written here, so the output does not depend
        // on it existing.
        OutputFile out(dir.file("list.lcd"), dir.file("history.dat"));
        out.write("partial");
    }
    EXPECT_EQ(read_file(dir.file("list.lcd")), "old list");
    // Only list.lcd remains: the temporary file holding "partial" went away when out was destroyed
    // without commit().
    EXPECT_EQ(files_in(dir.path()), 1u);
}

#ifndef _WIN32
// Links, devices and permissions as POSIX systems have them.
TEST(OutputFile, CommitReplacesThroughALinkAndKeepsPermissions)
{
    TempDir dir;
    write_file(dir.file("real.lcd"), "old");
    // Owner read and write plus group read differ from the defaults a new file would get, so the
    // check after commit can tell that the replaced file kept them.
    fs::permissions(dir.file("real.lcd"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link target is relative, so it resolves against the link's folder.
    fs::create_symlink("real.lcd", dir.file("link.lcd"));
    {
        OutputFile out(dir.file("link.lcd"), dir.file("history.dat"));
        out.write("new");
        out.commit();
    }
    // The link itself must still be a link, so the new content went to real.lcd rather than over
    // link.lcd.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.lcd")));
    EXPECT_EQ(read_file(dir.file("real.lcd")), "new");
    EXPECT_EQ(fs::status(dir.file("real.lcd")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Two entries, real.lcd and link.lcd: no temporary file is left, and no history file was
    // created.
    EXPECT_EQ(files_in(dir.path()), 2u);
}

#endif

TEST(OutputFile, ErrorsNameTheFileAndTheReason)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    struct Case {
        std::string path, reason;
    };
    // A path whose parent folder is missing and a path that is a folder each make OutputFile fail;
    // the reason texts are the system's error texts.
    const Case cases[] = {
        {dir.file("missing/list.lcd"), "No such file or directory"},
        {dir.file("folder"), "Is a directory"},
    };
    for (const auto& c : cases) {
        // The try wraps both construction and commit(), so the catch takes a throw from either;
        // reaching ADD_FAILURE means neither threw.
        try {
            OutputFile out(c.path, dir.file("history.dat"));
            out.commit();
            ADD_FAILURE() << c.path;
        } catch (const FileError& e) {
            // The message must hold the path inside double quotes, as well as the reason.
            EXPECT_NE(std::string(e.what()).find("\"" + c.path + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

#ifndef _WIN32
// Links, devices and permissions as POSIX systems have them.
TEST(OutputFile, DevicesAreWrittenStraightIn)
{
    // A history path in a folder that does not exist shows that writing to the device does not
    // need the history file.
    OutputFile out("/dev/null", "/nonexistent/history.dat");
    out.write("bytes");
    out.commit();
    // /dev/null is still a character device afterwards, so it was written into and not replaced by
    // a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

#endif

// What a signal handler does when the program is stopped part-way: the
// temporary file goes and the earlier list stays.
TEST(OutputFile, ThePendingTemporaryFileCanBeRemovedFromOutside)
{
    TempDir dir;
    write_file(dir.file("list.lcd"), "old list");
    {
        OutputFile out(dir.file("list.lcd"), dir.file("history.dat"));
        out.write("partial");
        // Two entries while writing: list.lcd and the pending temporary file.
        EXPECT_EQ(files_in(dir.path()), 2u);
        remove_pending_temporary_files();
        // Windows removes a file that is still open only once it is closed.
#ifndef _WIN32
        EXPECT_EQ(files_in(dir.path()), 1u);
#endif
    }
    // Once out is destroyed, only list.lcd remains on every platform, and it still holds the old
    // list.
    EXPECT_EQ(files_in(dir.path()), 1u);
    EXPECT_EQ(read_file(dir.file("list.lcd")), "old list");

    // Once the list is in place, nothing is pending.
    {
        OutputFile out(dir.file("list.lcd"), dir.file("history.dat"));
        out.write("new list");
        out.commit();
    }
    // Called after a commit, it must leave alone the list that the temporary file became.
    remove_pending_temporary_files();
    EXPECT_EQ(read_file(dir.file("list.lcd")), "new list");
    EXPECT_EQ(files_in(dir.path()), 1u);
}

#ifndef _WIN32
// As an ordinary user (the tests may run as root, whom permissions do not stop):
// a read-only list file is refused and kept; a writable one in a folder the user
// may not write is written in place.
TEST(OutputFile, PermissionsDecideBetweenRefusingReplacingAndWritingInPlace)
{
    TempDir dir;
    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    calvaro::test::give_to_ordinary_user(folder);
    for (const std::string name : {"read-only.lcd", "writable.lcd"}) {
        write_file(folder / name, "old list");
        calvaro::test::give_to_ordinary_user(folder / name);
    }
    // Only the owner may read read-only.lcd, so the ordinary user cannot write it.
    fs::permissions(folder / "read-only.lcd", fs::perms::owner_read);

    // Runs one write and commit as the ordinary user and returns "written" or the FileError
    // message, so that both outcomes compare as strings.
    const auto try_writing = [&folder](const std::string& name) {
        return calvaro::test::as_ordinary_user([&] {
            try {
                OutputFile out((folder / name).string(), "/nonexistent/history.dat");
                out.write("new list");
                out.commit();
                return std::string("written");
            } catch (const FileError& e) {
                return std::string(e.what());
            }
        });
    };
    const std::string refused = try_writing("read-only.lcd");
    // kNoOrdinaryUser comes back when the tests cannot act as that user, and the rest of the test
    // is skipped.
    if (refused == calvaro::test::kNoOrdinaryUser)
        GTEST_SKIP() << "the system does not let the tests become the user nobody";
    EXPECT_EQ(refused, "Cannot write the list file \"" + (folder / "read-only.lcd").string() + "\": Permission denied");
    EXPECT_EQ(read_file(folder / "read-only.lcd"), "old list");

    // With write permission taken off the folder, no temporary file can be made in it, so
    // writable.lcd can only be written in place.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(try_writing("writable.lcd"), "written");
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(read_file(folder / "writable.lcd"), "new list");
    // Only the two list files are in the folder: writing in place left no temporary file behind.
    EXPECT_EQ(files_in(folder), 2u);
}
#endif
