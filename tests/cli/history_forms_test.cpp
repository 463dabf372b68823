// calvaro-cli on current history files: a modern history.dat and a history.xml
// of the same games give the same list; what is passed over is reported.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

TEST(CliHistoryForms, ModernExamplesGiveTheExampleList)
{
    for (const char* history : {"history.dat", "history.xml"}) {
        TempDir dir;
        const CliOutcome run = run_cli({std::string(CALVARO_EXAMPLES "/modern/") + history, dir.file("list.lcd")});
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << history << ": " << run.err;
        EXPECT_EQ(run.err, "Processing finished! (3 records created, 2 software-list biographies passed over)\n")
            << history;
        EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(CALVARO_EXAMPLES "/modern/list.lcd")) << history;
    }
}

TEST(CliHistoryForms, EncodingChoice)
{
    TempDir dir;
    write_file(dir.file("history.dat"), "$info=cafe,\n$bio\nCaf\xC3\xA9 (c) 1996 S\xE9ga.\n");
    const auto list_with = [&dir](const std::vector<std::string>& options) {
        std::vector<std::string> args = options;
        args.push_back(dir.file("history.dat"));
        args.push_back("-");
        const CliOutcome run = run_cli(args);
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
        return run.out;
    };
    const auto entry = [](const std::string& desc, const std::string& copyright) {
        return "\\c,\r\nCAFE," + desc + "\r\n\\r\\n" + copyright + "\r\ndefault,*\r\n*\\r\\nNo info available\r\n";
    };
    // The line is not valid UTF-8 as a whole, so auto keeps its bytes.
    EXPECT_EQ(list_with({}), entry("Caf\xC3\xA9", "(c) 1996 S\xE9ga"));
    EXPECT_EQ(list_with({"--encoding", "auto"}), entry("Caf\xC3\xA9", "(c) 1996 S\xE9ga"));
    EXPECT_EQ(list_with({"--encoding", "utf-8"}), entry("Caf\xE9", "(c) 1996 S?ga"));
    EXPECT_EQ(list_with({"--encoding=bytes"}), entry("Caf\xC3\xA9", "(c) 1996 S\xE9ga"));

    const CliOutcome bad = run_cli({"--encoding", "latin-1", dir.file("history.dat"), "-"});
    EXPECT_EQ(bad.status, code(ExitStatus::Usage));
    EXPECT_NE(bad.err.find("\"latin-1\" is not auto, utf-8 or bytes"), std::string::npos) << bad.err;
}

// A history that gives no entry is warned about, an empty one too (it was not,
// before). Over a list file that stood before the run (a failed download piped
// in with --force), the list is kept, the warning says so and the run is not
// done; where none stood, the list of no entry is written.
TEST(CliHistoryForms, NoBiographyFoundIsWarnedAboutAndKeepsTheEarlierList)
{
    const std::string earlier = "earlier list\r\n";
    const std::string no_entry = "\\c,\r\ndefault,*\r\n*\\r\\nNo info available\r\n";
    struct Case {
        const char* name;
        std::string history;
        bool found;
    };
    const Case cases[] = {
        {"an empty file", "", false},
        {"an HTML error page", "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head></html>\n", false},
        {"text without records", "just some text\n", false},
        {"only software lists", "$nes=smb,\n$bio\nSuper (c) 1985\n", false},
        {"an empty history.xml", "<history></history>", false},
        {"one record", "$info=a,\n$bio\nA (c) 1\n", true},
    };
    for (const auto& c : cases) {
        for (const bool from_stdin : {false, true}) {
            for (const bool earlier_list : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (from_stdin ? ", from standard input" : "") +
                             (earlier_list ? ", over an earlier list" : ""));
                TempDir dir;
                write_file(dir.file("history.dat"), c.history);
                if (earlier_list)
                    write_file(dir.file("list.lcd"), earlier);
                const std::string history = from_stdin ? "-" : dir.file("history.dat");
                const CliOutcome run = run_cli({"--quiet", "--force", history, dir.file("list.lcd")}, c.history);
                const bool kept = earlier_list && !c.found;
                EXPECT_EQ(run.status, code(kept ? ExitStatus::NotDone : ExitStatus::Done));
                const std::string warning =
                    "calvaro-cli: warning: no game biography was found in the history file \"" + history + "\"" +
                    (kept ? "; the earlier list file \"" + dir.file("list.lcd") + "\" was kept" : "") + "\n";
                EXPECT_EQ(run.err, c.found ? "" : warning);
                const std::string list = read_file(dir.file("list.lcd"));
                EXPECT_EQ(list == earlier, kept);
                EXPECT_EQ(list == no_entry, !c.found && !earlier_list);
            }
        }
    }
    // Standard output has no earlier list to keep: the list of no entry goes out.
    const CliOutcome out = run_cli({"--quiet", "-", "-"}, "");
    EXPECT_EQ(out.status, code(ExitStatus::Done));
    EXPECT_EQ(out.out, no_entry);
    EXPECT_EQ(out.err, "calvaro-cli: warning: no game biography was found in the history file \"-\"\n");
}

TEST(CliHistoryForms, MalformedXmlIsAFileErrorAndKeepsTheEarlierList)
{
    TempDir dir;
    write_file(dir.file("history.xml"), "<?xml version=\"1.0\"?>\n<history>\n<entry><text>x</tex></entry>\n");
    write_file(dir.file("list.lcd"), "earlier list\r\n");
    const CliOutcome run = run_cli({"--force", dir.file("history.xml"), dir.file("list.lcd")});
    EXPECT_EQ(run.status, code(ExitStatus::FileError));
    EXPECT_EQ(run.err, "calvaro-cli: Cannot read the history file \"" + dir.file("history.xml") +
                           "\": line 3, column 17: mismatched tag\n");
    EXPECT_EQ(read_file(dir.file("list.lcd")), "earlier list\r\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"history.xml", "list.lcd"}));
}

}  // namespace
}  // namespace calvaro::test
