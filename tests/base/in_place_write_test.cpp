// A list file with two hard links is written in place, so that both names show
// the new list. Its new contents are held until the commit, in memory or, past
// kMostHeldInMemory, in the system's temporary folder: a write that is given
// up leaves both names as they were, and nothing stays in either folder.

#include "base/file_system.hpp"
#include "base/replace_file.hpp"
#include "conversion/list/output_file.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace calvaro::test {
namespace {

const std::string kOld = "old list\r\n";

// The temporary files in folder made for a target named name.
std::vector<std::string> temporary_files_for(const fs::path& folder, const std::string& name)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("." + name, 0) == 0)
            found.push_back(file);
    }
    return found;
}

TEST(InPlaceWrite, HardLinksShowTheNewContentsOnlyOnCommit)
{
    struct Case {
        const char* name;
        std::size_t size;
        bool in_temporary_folder;  // held there rather than in memory
    };
    const Case cases[] = {
        {"held in memory", 300 * 1024, false},
        {"exactly the most held in memory", kMostHeldInMemory, false},
        {"held in the temporary folder", kMostHeldInMemory + 300 * 1024, true},
    };
    for (const Case& c : cases) {
        for (const bool committed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (committed ? ", committed" : ", given up"));
            TempDir dir;
            // A name of its own, so that its files in the shared temporary folder
            // are told from any other test's.
            const std::string name = dir.path().filename().string() + ".lcd";
            const fs::path target = dir.path() / name;
            write_file(target, kOld);
            fs::create_hard_link(target, dir.path() / "other name.lcd");
            std::string written;
            {
                FileReplacement replacement(target, kListFileReplacement);
                // In blocks, as the list writer hands them over.
                for (char letter = 'a'; written.size() < c.size; ++letter) {
                    const std::string block(std::min<std::size_t>(64 * 1024, c.size - written.size()), letter);
                    replacement.write(block);
                    written += block;
                }
                EXPECT_EQ(read_file(target), kOld);
                EXPECT_EQ(temporary_files_for(file_system::temporary_folder(), name).size(),
                          c.in_temporary_folder ? 1u : 0u);
                if (committed)
                    replacement.commit();
            }
            const std::string expected = committed ? written : kOld;
            EXPECT_TRUE(read_file(target) == expected);
            EXPECT_TRUE(read_file(dir.path() / "other name.lcd") == expected);
            // Both names still name one file (asked as the program asks).
            EXPECT_EQ(file_system::identity_of(target)->links, 2u);
            EXPECT_TRUE(temporary_files_for(file_system::temporary_folder(), name).empty());
            EXPECT_TRUE(temporary_files_for(dir.path(), name).empty());
        }
    }
}

}  // namespace
}  // namespace calvaro::test
