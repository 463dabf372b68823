// The peak memory of calvaro-cli with a large edits file and a large games
// list: the run itself stays within its 16 MB, and the edits and the games
// list add what they hold, a few times their files' sizes at most.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

TEST(OwnTitlesMemory, EditsAndAGamesListAddOnlyWhatTheyHold)
{
    TempDir dir;
    // 200,000 records (about 40 MB), 20,000 edits of their titles and 5,000
    // edits that match nothing, and 20,000 of their games.
    {
        std::ofstream history(dir.file("history.dat"), std::ios::binary);
        std::ofstream edits(dir.file("edits.txt"), std::ios::binary);
        std::ofstream games(dir.file("games.txt"), std::ios::binary);
        const std::string words(120, 'w');
        for (int i = 0; i < 200000; ++i) {
            const std::string n = std::to_string(i);
            history << "$info=game" << n << ",clone" << n << ",\n$bio\n\nA Title Of Some Length Number " << n
                    << " (c) 19" << n.substr(0, 2) << " Maker.\n\n"
                    << words << "\n\n$end\n";
            if (i % 10 == 0)
                edits << "A Title Of Some Length Number " << n << "\tTitle " << n << "\n";
            if (i % 40 == 0)
                edits << "An old title " << n << "\tOld\n";
            if (i % 20 == 0 || i % 20 == 5)
                games << (i % 40 == 0 ? "GAME" : "clone") << n << "\n";
        }
    }
    const auto size_kib = [&dir](const char* name) {
        return static_cast<long>(std::filesystem::file_size(dir.file(name)) / 1024);
    };
    const long own_kib = size_kib("edits.txt") + size_kib("games.txt");
    const CliOutcome run = CliProcess({"--quiet", "--force", "--edits", dir.file("edits.txt"), "--games",
                                       dir.file("games.txt"), dir.file("history.dat"), dir.file("list.lcd")})
                               .wait();
    ASSERT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_LT(run.peak_kib, 16 * 1024 + 4 * own_kib) << own_kib << " KiB of edits and games";
    const std::string list = read_file(dir.file("list.lcd"));
    EXPECT_NE(list.find("GAME0,Title 0,CLONE0,Title 0\r\n"), std::string::npos);
    EXPECT_NE(list.find("GAME25,A Title Of Some Len,CLONE25,A Title Of Some Len\r\n"), std::string::npos);
}

}  // namespace
}  // namespace calvaro::test
