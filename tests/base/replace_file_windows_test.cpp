// The file replacement on Windows, for both of its callers (the list file and
// the settings file): a file marked read-only is refused whoever runs the
// program (Wine running as root would let a write through), and a replaced
// file keeps the marks that a move would lose.

#include "base/replace_file.hpp"
#include "conversion/list/output_file.hpp"
#include "settings/profile_file.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include <windows.h>

namespace fs = std::filesystem;

namespace calvaro::test {
namespace {

const std::string kOld = "old contents\r\n";
const std::string kNew = "new contents\r\n";

struct Caller {
    const char* name;
    ReplaceOptions options;
};
const Caller kCallers[] = {{"list file", kListFileReplacement}, {"settings file", kSettingsFileReplacement}};

DWORD attributes_of(const fs::path& path)
{
    return GetFileAttributesW(path.c_str());
}

// Marks the file, and clears its marks again when the test ends, so that its
// folder can be removed.
class Marked {
public:
    Marked(fs::path path, DWORD marks) : path_(std::move(path)) { SetFileAttributesW(path_.c_str(), marks); }
    ~Marked() { SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL); }
    Marked(const Marked&) = delete;
    Marked& operator=(const Marked&) = delete;

private:
    fs::path path_;
};

TEST(FileReplacementOnWindows, AFileMarkedReadOnlyIsRefusedAndKept)
{
    for (const Caller& caller : kCallers) {
        SCOPED_TRACE(caller.name);
        TempDir dir;
        const fs::path target = dir.path() / "target";
        write_file(target, kOld);
        const Marked read_only(target, FILE_ATTRIBUTE_READONLY);
        ASSERT_NE(attributes_of(target) & FILE_ATTRIBUTE_READONLY, 0u);
        try {
            FileReplacement replacement(target, caller.options);
            replacement.write(kNew);
            replacement.commit();
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const ReplaceError& error) {
            EXPECT_EQ(error.step, ReplaceStep::Write);
            EXPECT_EQ(error.error, EACCES);
        }
        EXPECT_EQ(read_file(target), kOld);
        EXPECT_NE(attributes_of(target) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"target"});
    }
}

// Through a temporary file moved over the target, and in place through a second
// hard link (for the list), the file keeps its marks. Wine gives every file the
// archive mark, and keeps a hidden one only where its folder's file system takes
// extended attributes: the marks read back before are the ones expected after.
TEST(FileReplacementOnWindows, AReplacedFileKeepsItsMarks)
{
    for (const Caller& caller : kCallers) {
        for (const bool hard_link : {false, true}) {
            SCOPED_TRACE(std::string(caller.name) + (hard_link ? ", with a second hard link" : ""));
            TempDir dir;
            const fs::path target = dir.path() / "target";
            write_file(target, kOld);
            if (hard_link)
                fs::create_hard_link(target, dir.path() / "other");
            const Marked hidden(target, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
            const DWORD before = attributes_of(target);

            FileReplacement replacement(target, caller.options);
            replacement.write(kNew);
            replacement.commit();

            EXPECT_EQ(read_file(target), kNew);
            EXPECT_EQ(attributes_of(target), before);
        }
    }
}

}  // namespace
}  // namespace calvaro::test
