// calvaro-cli's help at 80 columns: text broken between words under its own
// column, every line shorter than the console, option names whole. The help
// that the program prints is checked too (on Windows, the .exe's).

#include "cli/help_format.hpp"
#include "cli/options.hpp"
#include "process.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace calvaro::cli {
namespace {

TEST(HelpFormat, TextBreaksBetweenWordsUnderItsColumn)
{
    const struct {
        const char* text;
        std::size_t width, indent;
        std::string lines;
    } cases[] = {
        {"", 10, 0, ""},
        {"one two three", 13, 0, "one two three"},
        {"one two three", 12, 0, "one two\nthree"},
        {"one two three", 7, 0, "one two\nthree"},
        // Later lines are led by the indent; the first starts at it.
        {"one two three", 10, 3, "one two\n   three"},
        // A word longer than a line keeps a line of its own, whole.
        {"a unbreakableword b", 8, 0, "a\nunbreakableword\nb"},
        {"unbreakableword", 8, 4, "unbreakableword"},
        // Line ends in the text start new lines; runs of blanks are one.
        {"first line\nsecond", 20, 2, "first line\n  second"},
        {"  spaced   out  ", 20, 0, "spaced out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapped(c.text, c.width, c.indent), c.lines) << c.text << " in " << c.width;
}

// The help's words, with every run of blanks and line ends made one blank.
std::string joined_words(const std::string& help)
{
    std::istringstream words(help);
    std::string joined;
    for (std::string word; words >> word;)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

void expect_help_at_eighty_columns(const std::string& help)
{
    ASSERT_NE(help.find("Options:"), std::string::npos) << help;
    // Every line fits, and a description's later lines start under its column.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_LT(line.size(), 80u) << line;
        // A line led by more than a row's two blanks continues a description
        // (but the usage's second line, which lines up with its first).
        const std::size_t text = line.find_first_not_of(' ');
        const bool continued = text != std::string::npos && text > 2 && line.find("calvaro-cli") == std::string::npos;
        EXPECT_TRUE(!continued || text == 26) << line;
    }
    // Long descriptions read whole once their lines are joined: no word broken,
    // lost or moved.
    const std::string joined = joined_words(help);
    for (const char* description :
         {"Reads a MAME history.dat or history.xml file and writes a list.lcd file for the Ulvenix LCD display.",
          "HISTORY The history file to read, also inside a .zip, .7z or .gz file; - reads standard input",
          "--no-center Don't centre texts (when a settings file turns centring on)",
          "--member NAME When HISTORY is a .zip or .7z archive, read its member of this full name (by default, its "
          "history.xml or history.dat)",
          "--encoding NAME=auto How history.dat texts are read: auto (UTF-8 lines are converted to Windows-1252), "
          "utf-8 (every line is), or bytes (nothing is converted)",
          "Texts are written byte for byte: \\c and \\r\\n are backslash sequences that Ulvenix reads.",
          "Exit status: 0 done, 1 refused or not overwritten, 2 bad usage, 3 file error."})
        EXPECT_NE(joined.find(description), std::string::npos) << description << "\nnot in:\n" << help;
    // Option names stay whole at the start of their rows, a long one with its
    // default on a row of its own.
    for (const char* name : {"  -h,--help ", "  --post TEXT=*\\r\\nNo info available\n", "  --member NAME ",
                             "  --encoding NAME=auto ", "  -q,--quiet "})
        EXPECT_NE(help.find(std::string("\n") + name), std::string::npos) << name << "\nnot in:\n" << help;
}

TEST(HelpFormat, TheHelpFitsEightyColumns)
{
    const char* const argv[] = {"calvaro-cli", "--help"};
    const ParseResult parsed = parse_command_line(2, argv);
    EXPECT_EQ(parsed.err, "");
    expect_help_at_eighty_columns(parsed.out);

    const test::CliOutcome run = test::run_cli({"--help"});
    EXPECT_EQ(run.status, 0) << run.err;
    expect_help_at_eighty_columns(run.out);
}

}  // namespace
}  // namespace calvaro::cli
