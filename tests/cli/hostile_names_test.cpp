// calvaro-cli on archives whose members are named to drive a terminal (an OSC
// that retitles it, CSI sequences, BEL) or to forge a line of a message (a
// line feed), made by Debian's zip from files so named: no control character
// of theirs reaches standard error, and each message stays one line. The
// same for paths that a settings file gives.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

namespace fs = std::filesystem;

const std::string kHistory = CALVARO_EXAMPLES "/history.dat";

// A zip of files by these names, each holding the example history, made in
// dir by zip from a folder that holds them; stored, not deflated.
std::string zip_of(const TempDir& dir, const std::string& zip, const std::vector<std::string>& names)
{
    const fs::path in = dir.path() / (zip + ".in");
    fs::create_directories(in);
    for (const std::string& name : names) {
        fs::create_directories((in / name).parent_path());
        write_file(in / name, read_file(kHistory));
    }
    const std::string command = "cd '" + in.string() + "' && zip -q -X -0 -r '../" + zip + "' -- *";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir.file(zip);
}

// A message is one line, and holds no control character but the line feed
// that ends it: no other C0 byte, no DEL, no U+0080 to U+009F in UTF-8.
void expect_one_printable_line(const std::string& text)
{
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << testing::PrintToString(text);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F))
            << "byte " << i << " of " << testing::PrintToString(text);
    }
}

TEST(CliHostileNames, MemberNamesInMessagesShowNoControlCharacter)
{
    TempDir dir;
    const std::string no_history = zip_of(dir, "no-history.zip",
                                          {"\x1b]0;PWNED\x07red.txt", "a\nFAKE LINE.txt",
                                           "c1\xc2\x9b"
                                           "2Jcsi.txt"});
    const std::string two = zip_of(dir, "two.zip", {"\x1b[31m/history.dat", "history.dat"});
    const std::string files = "its files: ?]0;PWNED?red.txt, a?FAKE LINE.txt and c1?2Jcsi.txt";
    const std::string list = dir.file("list.lcd");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        std::string err;
    } cases[] = {
        {"listed from a file",
         {no_history, list},
         "",
         "Cannot read the history file \"" + no_history +
             "\": it holds no history file (history.xml, history.dat or another .xml or .dat file); " + files},
        {"read from a pipe",
         {"-", list},
         read_file(no_history),
         "Cannot read the history file \"-\": it holds no history.xml or history.dat, the only members read from a "
         "pipe; " +
             files},
        {"--member not found",
         {"--member", "\x1b]2;x\x07", no_history, list},
         "",
         "Cannot read the history file \"" + no_history + "\": it holds no member named \"?]2;x?\"; " + files},
        {"more than one",
         {two, list},
         "",
         "Cannot read the history file \"" + two +
             "\": it holds more than one history.dat: ?[31m/history.dat and history.dat; name the one to read with "
             "calvaro-cli --member"},
    };
    for (const auto& c : cases) {
        const CliOutcome run = CliProcess(c.args, CliStart{c.input}).wait();
        EXPECT_EQ(run.status, code(ExitStatus::FileError)) << c.what;
        EXPECT_EQ(run.err, "calvaro-cli: " + c.err + "\n") << c.what;
        expect_one_printable_line(run.err);
    }
    EXPECT_FALSE(fs::exists(list));
}

// The member read names the history file in a message about its bytes: a
// damaged member, and the progress line that names it.
TEST(CliHostileNames, TheNameOfTheMemberReadShowsNoControlCharacter)
{
    TempDir dir;
    const std::string zip = zip_of(dir, "damaged.zip",
                                   {"\x07"
                                    "bell\x1b[H/history.dat"});
    const std::string shown = zip + ": ?bell?[H/history.dat";

    const CliOutcome whole = run_cli({zip, dir.file("list.lcd")});
    EXPECT_EQ(whole.status, code(ExitStatus::Done)) << whole.err;
    EXPECT_EQ(whole.err, shown + ": Processing finished! (12 records created)\n");

    // A byte of the stored history changed: its CRC no longer holds.
    std::string bytes = read_file(zip);
    const std::size_t at = bytes.find("$info=");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 1] = 'I';
    write_file(zip, bytes);
    const CliOutcome damaged = run_cli({"--force", zip, dir.file("list.lcd")});
    EXPECT_EQ(damaged.status, code(ExitStatus::FileError)) << damaged.err;
    EXPECT_TRUE(damaged.err.starts_with("calvaro-cli: Cannot read the history file \"" + shown + "\": "))
        << damaged.err;
    expect_one_printable_line(damaged.err);
}

// Paths that a settings file gives are shown printable too.
TEST(CliHostileNames, PathsFromASettingsFileShowNoControlCharacter)
{
    TempDir dir;
    // A settings file's value is one line: no line feed can stand in it.
    const std::string folder = dir.file("folder\x1b]0;t\x07\x7f");
    fs::create_directory(folder);
    write_file(dir.file("list\x1b[2J.lcd"), "old list\r\n");
    write_file(dir.file("a.INI"), "[Default]\nHistPath=" + folder + "\nLCDPath=" + dir.file("list.lcd") + "\n");
    write_file(dir.file("b.INI"),
               "[Default]\nHistPath=" + kHistory + "\nLCDPath=" + dir.file("list\x1b[2J.lcd") + "\n");
    const struct {
        const char* settings;
        std::string err;
    } cases[] = {
        {"a.INI", "The history file \"" + dir.file("folder?]0;t??") + "\" is not a regular file."},
        {"b.INI", "\"" + dir.file("list?[2J.lcd") +
                      "\" already exists and there is no terminal to ask on; --force "
                      "overwrites it"},
    };
    for (const auto& c : cases) {
        const CliOutcome run = run_cli({"--settings", dir.file(c.settings)});
        EXPECT_EQ(run.status, code(ExitStatus::NotDone)) << c.settings;
        EXPECT_EQ(run.err, "calvaro-cli: " + c.err + "\n") << c.settings;
        expect_one_printable_line(run.err);
    }
    EXPECT_EQ(read_file(dir.file("list\x1b[2J.lcd")), "old list\r\n");
}

}  // namespace
}  // namespace calvaro::test
