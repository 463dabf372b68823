/*
 * Tests the texts that message boxes show: the title made from the executable's path, the full
 * stop added to a message, and reports of caught exceptions and the fixed warnings, with control
 * characters replaced. The usage notes are checked line by line.
 */
#include "ui/info.hpp"
#include "ui/messages.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace calvaro::ui;

TEST(Messages, TitleIsTheExecutablesNameUpToTheFirstStop)
{
    struct Case {
        const char* path;
        const char* title;
    };
    // Either slash ends the folder part. The first character stays as written and every later
    // letter is lowered, in UTF-8 too, while non-letters such as the multiplication sign stay.
    const Case cases[] = {
        {"/usr/bin/calvaro", "calvaro"},  // the first letter stays as it is
        {"C:/Games/CALVARO.EXE", "Calvaro"},
        {"C:\\Games\\CALVARO.EXE", "Calvaro"},
        {"/opt/CalVaro", "Calvaro"},
        {"/tmp/my.prog.exe", "my"},  // the first stop counts
        {"/x/calvaro-Qt6", "calvaro-qt6"},
        {"/x/\xC3\x84PFEL.exe", "\xC3\x84pfel"},  // UTF-8 letters: the first stays, the others lower
        {"/x/\xC3\xA9T\xC3\x89\xC3\x97", "\xC3\xA9t\xC3\xA9\xC3\x97"},  // the multiplication sign is no letter
        {"/x/.hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(title_from_file_path(c.path), c.title) << c.path;
}

TEST(Messages, FullStopIsAddedAfterLaterCharacters)
{
    struct Case {
        const char* message;
        const char* shown;
    };
    // A stop is added only when the last byte sorts after the full stop. Letters, digits, a slash
    // and a question mark get one, while a quote, an exclamation mark, a hyphen, a space and a
    // line feed do not. Bytes above ASCII count as after it, and an empty message stays empty.
    const Case cases[] = {
        {"Cannot open file", "Cannot open file."},
        {"Disk full.", "Disk full."},
        {"Error 5", "Error 5."},
        {"C:/data/", "C:/data/."},  // "/" sorts after "."
        {"Why?", "Why?."},
        {"Cannot open \"x\"", "Cannot open \"x\""},  // a quote sorts before it
        {"Stop!", "Stop!"},
        {"range 1-", "range 1-"},
        {"trailing ", "trailing "},
        {"two\nlines\n", "two\nlines\n"},
        {"Fehler \xC3\xA4", "Fehler \xC3\xA4."},  // non-ASCII sorts after
        {"Caf\xE9", "Caf\xE9."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_full_stop(c.message), c.shown) << c.message;
}

TEST(Messages, ReportsOfFailures)
{
    // The message of a std::exception is reported with a full stop added; anything else thrown
    // gives one fixed sentence.
    EXPECT_EQ(exception_report(std::make_exception_ptr(std::runtime_error("Unable to write to /x/calvaro.INI"))),
              "Unable to write to /x/calvaro.INI.");
    EXPECT_EQ(exception_report(std::make_exception_ptr(42)), "An unexpected error occurred.");
    EXPECT_EQ(no_biography_warning("/x/notes.txt"),
              "No game biography was found in the history file \"/x/notes.txt\".");
    // With a list path given, the warning adds a second sentence saying that the earlier list file
    // was kept.
    EXPECT_EQ(no_biography_warning("/x/notes.txt", "/x/list.lcd"),
              "No game biography was found in the history file \"/x/notes.txt\". The earlier list file "
              "\"/x/list.lcd\" was kept.");
}

// What a message box shows holds no control character but the line feeds
// that part its lines: names and paths in it show "?" for theirs, and the
// report of a failure is made so whatever its message holds.
TEST(Messages, TextsFromFilesShowNoControlCharacter)
{
    // Each control character, carriage return and delete included, becomes one '?', and the last
    // two bytes also become a single '?'. Line feeds stay, and the report still ends with a full
    // stop.
    EXPECT_EQ(exception_report(std::make_exception_ptr(
                  std::runtime_error("Cannot read \"\x1b]0;PWNED\x07.zip\": two\nlines\r\x7f\xc2\x9b"))),
              "Cannot read \"?]0;PWNED?.zip\": two\nlines???.");
    // exception_message replaces the same characters but adds no full stop.
    EXPECT_EQ(exception_message(std::make_exception_ptr(std::runtime_error("a\x1b[2Jb"))), "a?[2Jb");
    EXPECT_EQ(no_biography_warning("/x/a\nFAKE\x1b[31m.dat"),
              "No game biography was found in the history file \"/x/a?FAKE?[31m.dat\".");
    // Non-ASCII characters in the path stay as they are, while the control characters after them
    // turn to '?'.
    EXPECT_EQ(path_outside_code_page("C:\\\xe2\x82\xac\x07\r\n"),
              "The path \"C:\\\xe2\x82\xac???\" cannot be used: the ANSI code page of Windows, with which files are "
              "opened, cannot hold every character of it.");
}

TEST(Info, TheUsageNotes)
{
    const std::string& text = info_text();
    std::vector<std::string> lines;
    // Splitting at each line feed keeps the segment after the last one, so a text ending in a line
    // feed would count one more, empty line.
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    // The line numbers listed count from 1, and each of those lines must be empty.
    ASSERT_EQ(lines.size(), 46u);
    for (const int empty : {5, 12, 22, 26, 28, 32, 36, 40, 43})  // counted from 1
        EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
    const struct {
        int line;  // counted from 1
        std::string text;
    } exact[] = {
        {1, "Calvaro"},
        {2, std::string(43, '-')},
        {3, "Copyright (c) 2026 The Calvaro developers"},
        {4, "Free software under the MIT License (see LICENSE)."},
        {6, "This small utility creates a \"list.lcd\" file for use with  "},  // blanks kept
        {7, "Ulvenix with a LCD-display attached."},
        {9, "creates a \"list.lcd\" file as output. It can center texts, "},
        {15, "output will be displayed in different ways:"},
        {20, "4 rows: Line 1 and 2 will be used for the game name and "},
        {24, "Display header: \\c"},
        {30, "(Displays a star before game names that are not "},
        {33, "Default post info: *\\r\\nNo info available"},
        {37, "Delimiter: \\r\\n"},
        {39, "copyrigh/vendor info)"},
        {41, "Feel free to report successful use, suggestions, bug "},
        {42, "reports etc! My email is " CALVARO_CONTACT},
        {44, "The latest version of this utility should always be available "},
        {45, "here:"},
        {46, CALVARO_HOMEPAGE},
    };
    // Lines not listed here are covered only by the count; trailing blanks are part of the
    // expected text.
    for (const auto& [line, text] : exact)
        EXPECT_EQ(lines[line - 1], text) << "line " << line;
}
