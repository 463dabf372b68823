#include "conversion/files.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace calvaro;
using calvaro::test::read_file;
using calvaro::test::TempDir;
using calvaro::test::write_file;
namespace fs = std::filesystem;

namespace {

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
        OutputFile out(dir.file("list.lcd"), dir.file("history.dat"));
        out.write("partial");
    }
    EXPECT_EQ(read_file(dir.file("list.lcd")), "old list");
    EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(OutputFile, CommitReplacesThroughALinkAndKeepsPermissions)
{
    TempDir dir;
    write_file(dir.file("real.lcd"), "old");
    fs::permissions(dir.file("real.lcd"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.lcd", dir.file("link.lcd"));
    {
        OutputFile out(dir.file("link.lcd"), dir.file("history.dat"));
        out.write("new");
        out.commit();
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("link.lcd")));
    EXPECT_EQ(read_file(dir.file("real.lcd")), "new");
    EXPECT_EQ(fs::status(dir.file("real.lcd")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(files_in(dir.path()), 2u);
}

TEST(OutputFile, ErrorsNameTheFileAndTheReason)
{
    TempDir dir;
    fs::create_directory(dir.file("folder"));
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {dir.file("missing/list.lcd"), "No such file or directory"},
        {dir.file("folder"), "Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            OutputFile out(c.path, dir.file("history.dat"));
            out.commit();
            ADD_FAILURE() << c.path;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + c.path + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(OutputFile, DevicesAreWrittenStraightIn)
{
    OutputFile out("/dev/null", "/nonexistent/history.dat");
    out.write("bytes");
    out.commit();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
