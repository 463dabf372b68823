// The one rule for letter case: the letters of Windows-1252 in bytes, and the
// same letters at their Unicode places in wide text.

#include "base/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace calvaro {
namespace {

TEST(LetterCase, TheLettersOfWindows1252AndNothingElse)
{
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Truncate", "tRUNCATE", true},
        {"\xC9"
         "cran",
         "\xE9"
         "CRAN",
         true},                                          // E acute
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},  // S caron, OE, Z caron, Y diaeresis
        {"\xD7", "\xF7", false},                         // the multiplication and division signs
        {"\xDF", "ss", false},                           // sharp s has no upper case of its own
        {"[@]", "[`]", false},                           // neighbours of the letters in ASCII
        {"\xC3\x89", "\xC3\xA9", false},                 // UTF-8 is bytes: its lead bytes stay apart
        {"yes", "yes ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(folded(c.a) == folded(c.b), c.equal) << c.a;
    }
    EXPECT_TRUE(holds_folded("Super \xC9"
                             "CRAN Blaster",
                             folded("\xE9"
                                    "cran b")));
    EXPECT_FALSE(holds_folded("Super Blaster", folded("blasters")));
}

TEST(LetterCase, WideTextFollowsTheSameLetters)
{
    EXPECT_TRUE(equal_ignoring_case(std::wstring_view(L"PROGRAM FILES"), std::wstring_view(L"program files")));
    EXPECT_TRUE(equal_ignoring_case(std::wstring_view(L"\u00C9\u0160\u0152\u017D\u0178"),
                                    std::wstring_view(L"\u00E9\u0161\u0153\u017E\u00FF")));
    // Among 0x80-0x9F, Unicode has control characters, not the code page's letters.
    EXPECT_FALSE(equal_ignoring_case(std::wstring_view(L"\u008A"), std::wstring_view(L"\u009A")));
    EXPECT_FALSE(equal_ignoring_case(std::wstring_view(L"\u0100"), std::wstring_view(L"\u0101")));
}

}  // namespace
}  // namespace calvaro
