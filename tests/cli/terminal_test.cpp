// calvaro-cli at a terminal: the overwrite question, the long-text prompt and
// the progress line, driven through a pseudo-terminal.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

// The overwrite question exactly as the screen shows it, with its trailing space. Each step that
// answers the question pairs it with the text typed. Every list in these tests is named
// "list.lcd", because the question names that file.
const std::string kQuestion = "The file \"list.lcd\" already exists, is it OK to overwrite it? [y/N] ";

// An existing list and no -f make the question come up. Each case types one answer, then checks
// both the exit status and what became of the old list.
TEST(CliTerminal, OverwriteQuestionGoesOnOnlyForYes)
{
    struct Case {
        std::string typed;
        ExitStatus status;
    };
    // "y" and "YES" are the only answers here that go on. "yep" shows that a word merely starting
    // with y does not count, a bare Enter takes the N default of [y/N], and the last case types a
    // lone control byte with no line at all.
    const std::vector<Case> cases = {{"y\n", ExitStatus::Done},      {"YES\n", ExitStatus::Done},
                                     {"n\n", ExitStatus::NotDone},   {"\n", ExitStatus::NotDone},
                                     {"yep\n", ExitStatus::NotDone}, {"\x04", ExitStatus::NotDone}};
    for (const Case& c : cases) {
        // A fresh folder for each case, so a list written in a yes case cannot be the "old list"
        // that a later no case checks.
        TempDir dir;
        write_file(dir.file("list.lcd"), "old list\r\n");
        // No -f here, so the existing list is what makes the question come up.
        const TerminalOutcome run =
            run_cli_on_terminal({CALVARO_EXAMPLES "/history.dat", dir.file("list.lcd")}, {{kQuestion, c.typed}});
        // The run must have ended, not be left waiting at the question; on failure the screen is
        // printed to show what was asked.
        EXPECT_TRUE(run.finished) << run.screen;
        EXPECT_EQ(run.status, code(c.status)) << run.screen;
        const std::string list = read_file(dir.file("list.lcd"));
        // A yes gives the example list byte for byte and a finish line counting 12 records. Any
        // other answer must leave the old bytes and stop before "Processing" is ever printed.
        if (c.status == ExitStatus::Done) {
            EXPECT_EQ(list, read_file(CALVARO_EXAMPLES "/list.lcd"));
            EXPECT_NE(run.screen.find("Processing finished! (12 records created)"), std::string::npos) << run.screen;
        } else {
            EXPECT_EQ(list, "old list\r\n");
            EXPECT_EQ(run.screen.find("Processing"), std::string::npos) << run.screen;
        }
    }
}

TEST(CliTerminal, ForceAsksNothing)
{
    TempDir dir;
    write_file(dir.file("list.lcd"), "old list\r\n");
    // The step list is empty, so nothing is typed; -f must overwrite without showing "overwrite"
    // anywhere on the screen.
    const TerminalOutcome run = run_cli_on_terminal({"-f", CALVARO_EXAMPLES "/history.dat", dir.file("list.lcd")}, {});
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.status, code(ExitStatus::Done));
    EXPECT_EQ(run.screen.find("overwrite"), std::string::npos) << run.screen;
    EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(CALVARO_EXAMPLES "/list.lcd"));
}

// Two entries; the first has a too-long description and copyright text.
const std::string kTwoEntries =
    "$info=starwalk,\r\n$bio\r\n\r\nStarwalker Deluxe Twin Edition (c) 1983 Far Horizon Amusements.\r\n"
    "$info=pebble,\r\n$bio\r\n\r\nPebble Pusher Extreme Edition (c) 1984 Gravelworks Limited.\r\n";
// The long-text prompt's choice line, which the tests below answer with Enter, e or t.
const std::string kChoice = "[Enter/e/t] ";

// Returns entry number entry (counting from 0) of a written list as its two lines joined by their
// CRLF, without the CRLF that ends the second line. For entry 1 it first skips the header and
// entry 0, three lines in all.
std::string entry_lines(const std::string& list, int entry)
{
    // The header takes one line, each entry two.
    std::size_t at = 0;
    // Each pass moves at just past the next CRLF, so after 1 + 2 * entry passes it points at the
    // entry's first byte.
    for (int line = 0; line < 1 + 2 * entry; ++line)
        at = list.find("\r\n", at) + 2;
    // The inner find ends the entry's first line, the outer one its second.
    const std::size_t end = list.find("\r\n", list.find("\r\n", at) + 2);
    return list.substr(at, end - at);
}

TEST(CliTerminal, PromptTakesEditsByteForByteAndKeepsOnEnter)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kTwoEntries);
    const TerminalOutcome run = run_cli_on_terminal({"--prompt", dir.file("history.dat"), dir.file("list.lcd")},
                                                    {{kChoice, "e\n"},
                                                     {"> ", "Caf\xe9 Walker, 2\n"},
                                                     {kChoice, "\n"},  // first entry
                                                     {kChoice, "E\n"},
                                                     {"> ", "\n"},
                                                     {kChoice, "k\n"}});  // second entry
    ASSERT_TRUE(run.finished) << run.screen;
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.screen;
    // Game names are shown in upper case, and a too-long text is shown indented above a ruler
    // whose "!" stands in column 20.
    EXPECT_NE(run.screen.find("Game: STARWALK\r\n"), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("  Starwalker Deluxe Twin Edition\r\n  1234567890123456789!\r\n"), std::string::npos)
        << run.screen;

    const std::string list = read_file(dir.file("list.lcd"));
    EXPECT_EQ(entry_lines(list, 0), "STARWALK,Caf\xe9 Walker, 2\r\n\\r\\n(c) 1983 Far Horizon Amusements");
    EXPECT_EQ(entry_lines(list, 1), "PEBBLE,\r\n\\r\\n(c) 1984 Gravelworks Limited");
}

TEST(CliTerminal, TruncateAnswerStopsThePrompts)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kTwoEntries);
    // A single t at the first question ends all prompting for the run.
    const TerminalOutcome run =
        run_cli_on_terminal({"--prompt", dir.file("history.dat"), dir.file("list.lcd")}, {{kChoice, "t\n"}});
    ASSERT_TRUE(run.finished) << run.screen;
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.screen;
    // Asked once only: the answered text stays whole, the rest are cut.
    EXPECT_EQ(run.screen.find(kChoice, run.screen.find(kChoice) + 1), std::string::npos) << run.screen;
    const std::string list = read_file(dir.file("list.lcd"));
    EXPECT_EQ(entry_lines(list, 0), "STARWALK,Starwalker Deluxe Twin Edition\r\n\\r\\n(c) 1983 Far Horizon");
    EXPECT_EQ(entry_lines(list, 1), "PEBBLE,Pebble Pusher Extre\r\n\\r\\n(c) 1984 Gravelworks");
}

// With --edits, each answer of OK is stored at once: an edit as typed, a
// text kept as it was; "t" stores nothing. The next run asks only about what
// was not stored, and shows the stored texts whole.
TEST(CliTerminal, PromptAnswersAreStoredAndNotAskedAgain)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kTwoEntries);
    // Both runs use the same arguments, so the second run reads the edits.txt the first one wrote.
    const std::vector<std::string> args = {"--prompt", "--edits", dir.file("edits.txt"), dir.file("history.dat"),
                                           dir.file("list.lcd")};
    const TerminalOutcome first =
        run_cli_on_terminal(args, {{kChoice, "e\n"}, {"> ", "Caf\xe9 Walker\n"}, {kChoice, "\n"}, {kChoice, "t\n"}});
    ASSERT_TRUE(first.finished) << first.screen;
    EXPECT_EQ(first.status, code(ExitStatus::Done)) << first.screen;
    const std::string edits = read_file(dir.file("edits.txt"));
    const std::string stored = "(c) 1983 Far Horizon Amusements\t(c) 1983 Far Horizon Amusements\n"
                               "Starwalker Deluxe Twin Edition\tCaf\xc3\xa9 Walker\n";
    // The size check comes first because substr with a start past the end throws.
    ASSERT_GE(edits.size(), stored.size());
    EXPECT_EQ(edits.substr(edits.size() - stored.size()), stored);
    EXPECT_EQ(edits.front(), '#');
    // Both stored answers count as used in the same run that stored them.
    EXPECT_NE(first.screen.find("2 records created, 2 edits used, 0 not used"), std::string::npos) << first.screen;

    // With the list gone, the second run has no overwrite question to answer.
    std::filesystem::remove(dir.file("list.lcd"));
    const TerminalOutcome second = run_cli_on_terminal(args, {{kChoice, "t\n"}});
    ASSERT_TRUE(second.finished) << second.screen;
    EXPECT_EQ(second.screen.find("STARWALK"), std::string::npos) << second.screen;
    EXPECT_NE(second.screen.find("Game: PEBBLE"), std::string::npos) << second.screen;
    // t stored nothing, so the edits file stays byte for byte as the first run left it.
    EXPECT_EQ(read_file(dir.file("edits.txt")), edits);
    const std::string list = read_file(dir.file("list.lcd"));
    EXPECT_EQ(entry_lines(list, 0), "STARWALK,Caf\xe9 Walker\r\n\\r\\n(c) 1983 Far Horizon Amusements");
    EXPECT_EQ(entry_lines(list, 1), "PEBBLE,Pebble Pusher Extreme Edition\r\n\\r\\n(c) 1984 Gravelworks");
}

// Questions are asked on the terminal itself: with standard error in a file,
// the overwrite question and the prompt still show there, and only the
// messages go to the file.
TEST(CliTerminal, QuestionsShowOnTheTerminalWhenStandardErrorIsRedirected)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kTwoEntries);
    write_file(dir.file("list.lcd"), "old list\r\n");
    // The third argument sends standard error to the file "err", while the answers are still typed
    // at the terminal.
    const TerminalOutcome run = run_cli_on_terminal({"--prompt", dir.file("history.dat"), dir.file("list.lcd")},
                                                    {{kQuestion, "y\n"}, {kChoice, "t\n"}}, dir.file("err"));
    ASSERT_TRUE(run.finished) << run.screen;
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.screen;
    EXPECT_NE(run.screen.find("Game: STARWALK"), std::string::npos) << run.screen;
    // The file holds only the finish line, ending in a bare \n. It does not pass through the
    // terminal, which shows line ends as \r\n.
    EXPECT_EQ(read_file(dir.file("err")), "Processing finished! (2 records created)\n");
}

// Stopped while the long-text prompt waits, by Ctrl-C or Ctrl-\ at the terminal
// or by a signal from elsewhere: the earlier list stays and no temporary file
// is left.
TEST(CliTerminal, AStopWhileAQuestionWaitsLeavesTheEarlierList)
{
    struct Case {
        TerminalStep stop;
        int signal;
    };
    // Two cases type a control byte at the choice line. The SIGTERM case types nothing and carries
    // the signal in its step's third field.
    const std::vector<Case> cases = {
        {{kChoice, "\x03"}, SIGINT}, {{kChoice, "\x1c"}, SIGQUIT}, {{kChoice, "", SIGTERM}, SIGTERM}};
    for (const Case& c : cases) {
        TempDir dir;
        write_file(dir.file("history.dat"), kTwoEntries);
        write_file(dir.file("list.lcd"), "old list\r\n");
        const TerminalOutcome run = run_cli_on_terminal({"--prompt", dir.file("history.dat"), dir.file("list.lcd")},
                                                        {{kQuestion, "y\n"}, c.stop});
        EXPECT_TRUE(run.finished) << run.screen;
        EXPECT_EQ(run.signal, c.signal) << run.screen;
        EXPECT_EQ(read_file(dir.file("list.lcd")), "old list\r\n");
        std::vector<std::string> names;
        // Every name in the folder is collected, temporary files included. Sorting makes the check
        // independent of the directory's order.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"history.dat", "list.lcd"})) << c.signal;
    }
}

}  // namespace
}  // namespace calvaro::test
