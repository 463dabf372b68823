// calvaro-cli run as a program: what it writes, what it refuses, and its exit status.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

namespace fs = std::filesystem;

// Every line, the last one included, ends in CR LF, so each expected list ends in CR LF. An empty
// vector gives an empty string.
std::string crlf_lines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// One history record with two names and an empty line after $bio, written in CR LF lines.
const std::string kMoonRacer =
    crlf_lines({"$info=moonrace,moonracj,", "$bio", "", "Moon Racer (c) 1981 Example Corp.", "", "$end"});
// Its list with 24 columns and the other settings at their defaults.
const std::string kMoonRacerList24 =
    crlf_lines({"\\c,", "MOONRACE,Moon Racer,MOONRACJ,Moon Racer", "\\r\\n(c) 1981 Example Corp", "default,*",
                "*\\r\\nNo info available"});

// Each file in folder with its bytes ("?" for anything else), sorted.
std::vector<std::string> folder_contents(const fs::path& folder)
{
    std::vector<std::string> contents;
    // directory_iterator yields entries in no set order, hence the sort below. is_regular_file
    // follows symbolic links, so a link to a file shows that file's bytes, and a folder shows "?".
    for (const auto& entry : fs::directory_iterator(folder))
        contents.push_back(entry.path().filename().string() + "=" +
                           (fs::is_regular_file(entry.path()) ? read_file(entry.path()) : "?"));
    std::sort(contents.begin(), contents.end());
    return contents;
}

// The example history gives 12 records and a list identical byte for byte to the example list. The
// count goes to standard error and nothing goes to standard output.
TEST(CliRun, ExampleHistoryGivesTheExampleList)
{
    TempDir dir;
    const CliOutcome run = run_cli({CALVARO_EXAMPLES "/history.dat", dir.file("list.lcd")});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Processing finished! (12 records created)\n");
    EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(CALVARO_EXAMPLES "/list.lcd"));
}

// One list run: the history's bytes, the options placed before the two paths, and the whole list
// file expected.
struct ListCase {
    const char* name;
    std::string history;
    std::vector<std::string> options;
    std::string list;
};

TEST(CliRun, WritesListsByteForByte)
{
    // The same record with a longer title and no $end line; the cases that use it still expect the
    // record in the list.
    const std::string super_edition =
        crlf_lines({"$info=moonrace,moonracj,", "$bio", "", "Moon Racer Super Edition (c) 1981 Example Corp."});
    // In each list, the header and footer come first, joined by a comma, then the names in
    // capitals each with its title, then the info rows, and then two closing lines that carry the
    // pre and post texts. Centring pads each row by half its spare columns, rounded down: in 16
    // columns, "Moon Racer" (10) gets 3, "Super Edition" (13) gets 1, "(c) 1981" (8) gets 4 and
    // "Example Corp" (12) gets 2.
    const std::vector<ListCase> cases = {
        {"two rows, 24 columns", kMoonRacer, {"--columns", "24"}, kMoonRacerList24},
        {"one row, 44 columns",
         kMoonRacer,
         {"--columns", "44", "--rows", "1"},
         crlf_lines({"\\c,", "MOONRACE,Moon Racer,MOONRACJ,Moon Racer", std::string(12, ' ') + "(c) 1981 Example Corp",
                     "default,*", "*\\r\\nNo info available"})},
        {"four rows, 16 columns",
         super_edition,
         {"--columns", "16", "--rows", "4"},
         crlf_lines({"\\c,", "MOONRACE,Moon Racer\\r\\nSuper Edition,MOONRACJ,Moon Racer\\r\\nSuper Edition",
                     "\\r\\n(c) 1981\\r\\nExample Corp", "default,*", "*\\r\\nNo info available"})},
        {"four rows, 16 columns, centred",
         super_edition,
         {"--columns", "16", "--rows", "4", "--center"},
         crlf_lines({"\\c,", "MOONRACE,   Moon Racer\\r\\n Super Edition,MOONRACJ,   Moon Racer\\r\\n Super Edition",
                     "\\r\\n    (c) 1981\\r\\n  Example Corp", "default,*", "*\\r\\nNo info available"})},
        {"texts as given, empty ones included",
         kMoonRacer,
         {"--header", "\\x", "--footer", "F,\\t", "--pre=", "--post=", "--delimiter=", "--columns=24"},
         crlf_lines({"\\x,F,\\t", "MOONRACE,Moon Racer,MOONRACJ,Moon Racer", "(c) 1981 Example Corp", "default,", ""})},
    };
    // Each case gets a fresh folder, so no list file exists beforehand and no case needs --force.
    for (const ListCase& c : cases) {
        TempDir dir;
        write_file(dir.file("history.dat"), c.history);
        std::vector<std::string> args = c.options;
        args.push_back(dir.file("history.dat"));
        args.push_back(dir.file("list.lcd"));
        const CliOutcome run = run_cli(args);
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << c.name << ": " << run.err;
        EXPECT_EQ(read_file(dir.file("list.lcd")), c.list) << c.name;
    }
}

// With "-" as the list path, the list goes to standard output and no file named "-" is created.
// The finishing message still goes to standard error, so the two streams stay apart.
TEST(CliRun, DashWritesTheListToStandardOutput)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kMoonRacer);
    const CliOutcome run = run_cli({"--columns", "24", dir.file("history.dat"), "-"});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(run.out, kMoonRacerList24);
    EXPECT_EQ(run.err, "Processing finished! (1 records created)\n");
    EXPECT_FALSE(fs::exists(dir.path() / "-"));
}

// -q and --quiet both drop the finishing message but keep a refusal's error message.
TEST(CliRun, QuietPrintsOnlyErrors)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kMoonRacer);
    const CliOutcome done = run_cli({"-q", dir.file("history.dat"), dir.file("list.lcd")});
    EXPECT_EQ(done.status, code(ExitStatus::Done));
    EXPECT_EQ(done.out + done.err, "");
    const CliOutcome refused = run_cli({"--quiet", dir.file("missing.dat"), dir.file("list.lcd")});
    EXPECT_EQ(refused.status, code(ExitStatus::NotDone));
    EXPECT_EQ(refused.err, "calvaro-cli: The history.dat file does not exist!\n");
}

// A run that must not happen: its exit status, a text its message holds, and
// no list file written (an existing one left as it was).
struct RefusalCase {
    const char* name;
    std::function<void(TempDir&)> prepare;  // beyond a history file at "history.dat"
    std::vector<std::string> args;          // "@" stands for the test's folder, here and in the message
    ExitStatus status;
    std::string message;
};

TEST(CliRun, RefusalsLeaveEveryFileAsItWas)
{
    // An existing list: without --force the run refuses to replace it, and in the --force cases it
    // must stay as it was because those runs are refused.
    const auto old_list = [](TempDir& dir) { write_file(dir.file("list.lcd"), "old list\r\n"); };
    const std::string no_history = "calvaro-cli: The history.dat file does not exist!\n";
    // Columns 0, 81 and abc, and rows 3, fail as usage errors. One column on one row passes the
    // option checks and is then refused as NotDone for the LCD's size. --prompt is refused because
    // run_cli starts the program with no controlling terminal.
    const std::vector<RefusalCase> cases = {
        {"missing history file", nullptr, {"@/missing.dat", "@/list.lcd"}, ExitStatus::NotDone, no_history},
        {"history path is a folder",
         nullptr,
         {"@", "@/list.lcd"},
         ExitStatus::NotDone,
         "calvaro-cli: The history file \"@\" is not a regular file.\n"},
        {"existing list without --force",
         old_list,
         {"@/history.dat", "@/list.lcd"},
         ExitStatus::NotDone,
         "--force overwrites"},
        {"columns 0", nullptr, {"--columns", "0", "@/history.dat", "@/list.lcd"}, ExitStatus::Usage, "--columns"},
        {"columns 81", nullptr, {"--columns", "81", "@/history.dat", "@/list.lcd"}, ExitStatus::Usage, "--columns"},
        {"columns abc", nullptr, {"--columns", "abc", "@/history.dat", "@/list.lcd"}, ExitStatus::Usage, "--columns"},
        {"rows 3", nullptr, {"--rows", "3", "@/history.dat", "@/list.lcd"}, ExitStatus::Usage, "--rows"},
        {"one column on one row",
         nullptr,
         {"--columns", "1", "--rows", "1", "@/history.dat", "@/list.lcd"},
         ExitStatus::NotDone,
         "calvaro-cli: The LCD is too small: 1 column, and 1 row needs at least 2.\n"},
        {"prompt without a terminal",
         nullptr,
         {"--prompt", "@/history.dat", "@/list.lcd"},
         ExitStatus::Usage,
         "--prompt needs a terminal"},
        {"output folder missing",
         nullptr,
         {"@/history.dat", "@/no/such/folder/list.lcd"},
         ExitStatus::FileError,
         "/no/such/folder/list.lcd\": No such file or directory"},
        {"output under a regular file",
         nullptr,
         {"@/history.dat", "@/history.dat/list.lcd"},
         ExitStatus::FileError,
         "/history.dat/list.lcd\": Not a directory"},
        {"output is the history file",
         nullptr,
         {"--force", "@/history.dat", "@/history.dat"},
         ExitStatus::FileError,
         "it is the history file itself"},
        {"output links to the history file",
         [](TempDir& dir) { fs::create_symlink(dir.file("history.dat"), dir.file("link.lcd")); },
         {"--force", "@/history.dat", "@/link.lcd"},
         ExitStatus::FileError,
         "it is the history file itself"},
        {"settings file missing",
         nullptr,
         {"--settings", "@/calvaro.INI", "@/history.dat", "@/list.lcd"},
         ExitStatus::FileError,
         "Cannot read the settings file \""},
        {"settings file without a row count",
         [](TempDir& dir) { write_file(dir.file("calvaro.INI"), "[Default]\r\nLCD lines=3\r\n"); },
         {"--settings", "@/calvaro.INI", "@/history.dat", "@/list.lcd"},
         ExitStatus::NotDone,
         "calvaro-cli: Please select the number of LCD rows!\n"},
        {"games path missing",
         old_list,
         {"--force", "--games", "@/roms", "@/history.dat", "@/list.lcd"},
         ExitStatus::NotDone,
         "calvaro-cli: Cannot read the games list \"@/roms\": it does not exist\n"},
        {"games path a device",
         old_list,
         {"--force", "--games", "/dev/null", "@/history.dat", "@/list.lcd"},
         ExitStatus::NotDone,
         "calvaro-cli: Cannot read the games list \"/dev/null\": it is neither a folder nor a text file\n"},
        {"edits file without a tab",
         [](TempDir& dir) {
             write_file(dir.file("list.lcd"), "old list\r\n");
             write_file(dir.file("edits.txt"), "# mine\r\nMoon Racer\tMoon R.\r\n\r\nMoon Racer, Moon R.\r\n");
         },
         {"--force", "--edits", "@/edits.txt", "@/history.dat", "@/list.lcd"},
         ExitStatus::FileError,
         "calvaro-cli: The edits file \"@/edits.txt\", line 4: it has no tab between the history's text and the "
         "text to show instead\n"},
        {"edits file with a second edit of one text",
         [](TempDir& dir) {
             write_file(dir.file("list.lcd"), "old list\r\n");
             // These lines end in LF alone. The third repeats the first line's text, so the
             // message names both line numbers.
             write_file(dir.file("edits.txt"), "Moon Racer\tMoon R.\n(c) 1981\tx\nMoon Racer\tRacer\n");
         },
         {"--force", "--edits", "@/edits.txt", "@/history.dat", "@/list.lcd"},
         ExitStatus::FileError,
         "line 3: it holds a second edit of \"Moon Racer\", whose first is on line 1\n"},
        {"edits file a folder",
         [](TempDir& dir) { fs::create_directory(dir.file("edits.txt")); },
         {"--edits", "@/edits.txt", "@/history.dat", "@/list.lcd"},
         ExitStatus::FileError,
         "calvaro-cli: Cannot read the edits file \"@/edits.txt\": it is not a regular file\n"},
    };
    for (const RefusalCase& c : cases) {
        TempDir dir;
        write_file(dir.file("history.dat"), kMoonRacer);
        // prepare runs before the snapshot, so the files it creates count among those that must
        // stay unchanged.
        if (c.prepare)
            c.prepare(dir);
        const std::vector<std::string> before = folder_contents(dir.path());

        // Only the first "@" of a text is replaced; each argument and message here holds at most
        // one.
        const auto in_dir = [&dir](std::string text) {
            if (const auto at = text.find('@'); at != std::string::npos)
                text.replace(at, 1, dir.path().string());
            return text;
        };
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(in_dir(arg));
        const CliOutcome run = run_cli(args);
        EXPECT_EQ(run.status, code(c.status)) << c.name << ": " << run.err;
        // A substring match, so a case gives only the part of the message that matters. "@"
        // becomes the folder here too, so messages that name paths can be checked.
        EXPECT_NE(run.err.find(in_dir(c.message)), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        // Equal contents after the run mean the refusal created, removed or changed no file in the
        // folder, and left no temporary file behind.
        EXPECT_EQ(folder_contents(dir.path()), before) << c.name;
    }
}

TEST(CliRun, FileErrorsNameTheFullPath)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kMoonRacer);
    const std::string list = dir.file("no/such/folder/list.lcd");
    const CliOutcome run = run_cli({dir.file("history.dat"), list});
    EXPECT_EQ(run.status, code(ExitStatus::FileError));
    // The message holds the list path exactly as given, whole missing folder chain included,
    // followed by the system's reason after a colon.
    EXPECT_EQ(run.err, "calvaro-cli: Cannot create the list file \"" + list + "\": No such file or directory\n");
}

TEST(CliRun, ForceOverwritesAnExistingList)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kMoonRacer);
    write_file(dir.file("list.lcd"), "old list\r\n");
    const CliOutcome run = run_cli({"--force", "--columns", "24", dir.file("history.dat"), dir.file("list.lcd")});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    // The old bytes are replaced in full by the 24-column list, with nothing of "old list" left.
    EXPECT_EQ(read_file(dir.file("list.lcd")), kMoonRacerList24);
}

TEST(CliRun, SettingsFileGivesEverySettingButPrompting)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kMoonRacer);
    // The file gives both paths, so the run needs no positional arguments. With 10 columns and
    // Center=1, one space goes before "(c) 1981" (8 columns), and the info row starts with the
    // Shared text "|".
    write_file(dir.file("calvaro.INI"), "[Default]\r\nHistPath=" + dir.file("history.dat") +
                                            "\r\nLCDPath=" + dir.file("list.lcd") +
                                            "\r\nHeader=H\r\nFooter=F\r\nDefPre=P\r\n"
                                            "DefPost=Q\r\nShared=|\r\nLCD length=10\r\nLCD lines=4\r\n"
                                            "Center=1\r\nPrompt=1\r\n");
    // Prompt=1 is not taken: the too-long copyright text is cut without asking.
    const CliOutcome run = run_cli({"--settings", dir.file("calvaro.INI")});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(read_file(dir.file("list.lcd")), crlf_lines({"H,F", "MOONRACE,Moon Racer,MOONRACJ,Moon Racer",
                                                           "| (c) 1981|Example Cor", "default,P", "Q"}));

    // The command line wins over the file, paths included.
    const CliOutcome overridden = run_cli({"--settings", dir.file("calvaro.INI"), "--no-center", "--rows", "2",
                                           "--columns", "24", "--header", "\\c", dir.file("history.dat"), "-"});
    EXPECT_EQ(overridden.status, code(ExitStatus::Done)) << overridden.err;
    // Header, rows, columns and centring come from the command line, while the footer F, the pre
    // text P, the post text Q and the "|" before the info still come from the file. The positional
    // "-" replaces LCDPath, so the list goes to standard output.
    EXPECT_EQ(overridden.out, crlf_lines({"\\c,F", "MOONRACE,Moon Racer,MOONRACJ,Moon Racer", "|(c) 1981 Example Corp",
                                          "default,P", "Q"}));
}

}  // namespace
}  // namespace calvaro::test
