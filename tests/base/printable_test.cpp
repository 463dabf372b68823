// The one rule for showing a text from a file in a message: its control
// characters become "?", in names and paths, and in whole messages but for
// their line feeds; every other byte, text in Windows-1252 or UTF-8, stays.

#include "base/file_error.hpp"
#include "base/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace calvaro {
namespace {

using namespace std::string_literals;

struct Case {
    std::string text;
    std::string shown;  // as printable gives it
};

const Case kCases[] = {
    {"history.xml", "history.xml"},
    {"\x1b]0;PWNED\x07red.txt", "?]0;PWNED?red.txt"},  // an OSC that retitles the terminal
    {"\x1b[2J\x1b[Hclear", "?[2J?[Hclear"},            // CSI sequences that clear the screen
    {"a\nFAKE LINE.txt", "a?FAKE LINE.txt"},           // a forged line
    {"over\rwrite", "over?write"},
    {"tab\there", "tab?here"},
    {"nul\0byte"s, "nul?byte"},
    {"del\x7f", "del?"},
    {"\x01\x1f ~", "?? ~"},  // the edges of C0, and the first and last printable ASCII
    // U+0080 to U+009F in UTF-8 are C1 controls (U+009B is CSI, U+009D OSC),
    // each one "?".
    {"c1\xc2\x9b"
     "2J",
     "c1?2J"},
    {"\xc2\x80\xc2\x9f", "??"},
    {"\xc2\x9d"
     "0;x\xc2\x9c",
     "?0;x?"},
    // Kept: letters in UTF-8 (U+00A0 and U+00E9 follow the same lead bytes), a
    // lead byte with nothing after it, and lone bytes 0x80 to 0x9F, which are
    // letters and signs in Windows-1252 (euro, S caron, right angle quote...).
    {"\xc2\xa0nbsp \xc3\xa9t\xc3\xa9", "\xc2\xa0nbsp \xc3\xa9t\xc3\xa9"},
    {"ends in \xc2", "ends in \xc2"},
    {"\x80uro \x8a\x9b\x9f \x81\x8d\x8f\x90\x9d", "\x80uro \x8a\x9b\x9f \x81\x8d\x8f\x90\x9d"},
    {"\xc3\x9b\xc2\xc2\x85", "\xc3\x9b\xc2?"},  // a 0x9B or a 0xC2 that follows another byte; then U+0085
    {"", ""},
};

TEST(Printable, ControlCharactersBecomeAQuestionMarkAndTextStays)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(printable(c.text), c.shown) << testing::PrintToString(c.text);
        std::string appended = "x";
        append_printable(appended, c.text);
        EXPECT_EQ(appended, "x" + c.shown) << testing::PrintToString(c.text);
        // Shown once or twice, the same: "?" is printable.
        EXPECT_EQ(printable(c.shown), c.shown) << testing::PrintToString(c.text);
    }
}

TEST(Printable, AMessageKeepsItsLineFeedsAndNothingElse)
{
    for (const Case& c : kCases) {
        std::string expected = c.shown;
        // Where a line feed stood, it stays (the cases with one have no C1
        // control before it, so the places match).
        for (std::size_t at = c.text.find('\n'); at != std::string::npos; at = c.text.find('\n', at + 1))
            expected[at] = '\n';
        EXPECT_EQ(printable_lines(c.text), expected) << testing::PrintToString(c.text);
    }
    EXPECT_EQ(printable_lines("first line\nsecond\r\n\x1b[Athird\n"), "first line\nsecond?\n?[Athird\n");
}

TEST(Printable, APathInQuotesIsPrintable)
{
    EXPECT_EQ(in_quotes("/home/me/history.dat"), "\"/home/me/history.dat\"");
    EXPECT_EQ(in_quotes("/tmp/\x1b]0;x\x07/a\nb.dat"), "\"/tmp/?]0;x?/a?b.dat\"");
    EXPECT_EQ(in_quotes("/home/\xc3\xa9t\xc3\xa9/\x93q\x94"), "\"/home/\xc3\xa9t\xc3\xa9/\x93q\x94\"");
}

}  // namespace
}  // namespace calvaro
