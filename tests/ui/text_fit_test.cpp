// Texts that wrap at their blanks, with the words wider than a line shortened
// around an ellipsis.

#include "ui/text_fit.hpp"

#include <gtest/gtest.h>

#include <string>

using calvaro::ui::fit_words;

namespace {

// Every byte one unit wide, so that the expected texts can be counted.
int bytes_wide(std::string_view text)
{
    return static_cast<int>(text.size());
}

}  // namespace

TEST(FitWords, WordsWiderThanTheLineKeepTheirStartAndEnd)
{
    struct Case {
        const char* text;
        int width;
        std::string fitted;
    };
    const Case cases[] = {
        // Every word fits: the text itself, however many lines it wraps to.
        {"the archive is damaged", 7, "the archive is damaged"},
        {"", 3, ""},
        // A path wider than the line: a third of what fits from its start, the
        // rest from its end, which holds the file name, around the ellipsis.
        {"file \"/home/user/Downloads/cut.zip\": damaged", 16, "file \"/hom\x85/cut.zip\": damaged"},
        // Blanks, runs of them and line breaks stay where they were.
        {"abcdefgh  xy\nabcdefgh", 5,
         "a\x85"
         "fgh  xy\na\x85"
         "fgh"},
        // A word exactly as wide as the line stays whole; one byte more is shortened.
        {"abcde abcdef", 5,
         "abcde a\x85"
         "def"},
        // No room even for one letter beside the ellipsis: the ellipsis alone.
        {"abcdef", 1, "\x85"},
        {"abcdef", 0, "\x85"},
    };
    for (const Case& c : cases) {
        const std::string fitted = fit_words(c.text, c.width, bytes_wide);
        EXPECT_EQ(fitted, c.fitted) << c.text << " at " << c.width;
    }
}

// With letters of unequal widths, each shortened word is the longest that fits.
TEST(FitWords, AShortenedWordIsTheLongestThatFits)
{
    // "W" is three units wide, every other byte one.
    const auto width_of = [](std::string_view text) {
        int width = 0;
        for (char c : text)
            width += c == 'W' ? 3 : 1;
        return width;
    };
    const std::string word = "WWWWabcdefghWWWW";
    for (int width = 1; width <= 28; ++width) {
        const std::string fitted = fit_words(word, width, width_of);
        if (width_of(word) <= width) {
            EXPECT_EQ(fitted, word);
            continue;
        }
        ASSERT_LT(fitted.size(), word.size()) << width;
        if (fitted.size() > 1) {
            EXPECT_LE(width_of(fitted), width) << fitted;
            // One more letter kept would not fit.
            const std::size_t keep = fitted.size(), head = keep / 3, tail = keep - head;
            const std::string more = word.substr(0, head) + '\x85' + word.substr(word.size() - tail);
            EXPECT_GT(width_of(more), width) << fitted;
        }
    }
}
