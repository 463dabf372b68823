#include "base/text.hpp"
#include "conversion/layout/row_layout.hpp"

#include <gtest/gtest.h>

using namespace calvaro;

namespace {

// An entry's rows as texts.
struct EntryRows {
    std::string DescRow1, DescRow2, CopyRow1, CopyRow2;
};

std::string text_of(const RowView& row)
{
    return std::string(row.pad, ' ') + std::string(row.text);
}

EntryRows rows_of(const EntryRowViews& views)
{
    return {text_of(views.DescRow1), text_of(views.DescRow2), text_of(views.CopyRow1), text_of(views.CopyRow2)};
}

// A text split for four rows, as the layout splits the description.
void split_rows(const std::string& text, int width, std::string& row1, std::string& row2)
{
    EntryRowViews views;
    lay_out_row_views(text, "", RowMode::Four, width, false, views);
    row1 = views.DescRow1.text;
    row2 = views.DescRow2.text;
}

}  // namespace

TEST(RowLayout, FourRowSplit)
{
    struct Case {
        std::string text;
        int width;
        std::string row1, row2;
    };
    const Case cases[] = {
        {"Moon Racer Super Edition", 16, "Moon Racer", "Super Edition"},
        {"exactly16chars!!", 16, "exactly16chars!!", ""},
        {"ab  cd efghijklmnop", 4, "ab ", "cd efghijklmnop"},  // two blanks: split at the later
        {"abcd efgh", 4, "abcd", " efgh"},                     // no blank in 2..width: cut at width
        {"abc  efgh", 4, "abc", " efgh"},                      // blanks at width and width + 1
        {"abcdefgh ij", 4, "abcd", "efgh ij"},                 // no blank in 2..width
        {" abcdefgh", 4, " abc", "defgh"},                     // a blank at position 1 does not count
        {"a b c d e f g h i", 3, "a", "b c d e f g h i"},      // row 2 is not split again
        {"", 4, "", ""},
    };
    for (const auto& c : cases) {
        std::string row1, row2;
        split_rows(c.text, c.width, row1, row2);
        EXPECT_EQ(row1, c.row1) << c.text;
        EXPECT_EQ(row2, c.row2) << c.text;
    }
}

TEST(RowLayout, FourRowSplitTakesTheLastBlankWhateverTheWidthAndPlace)
{
    // Blanks at every pair of places of texts longer than the width, for widths
    // below, at and above the sixteen bytes looked at together.
    for (int width = 2; width <= 40; ++width) {
        const std::size_t length = static_cast<std::size_t>(width) + 3;
        for (std::size_t first = 0; first < length; ++first) {
            for (std::size_t second = first; second < length; ++second) {
                std::string text(length, 'x');
                text[first] = text[second] = ' ';
                // Plainly: the last blank at or before the width, not the first byte.
                const std::size_t blank = text.rfind(' ', static_cast<std::size_t>(width) - 1);
                const bool split = blank != std::string::npos && blank >= 1;
                const std::size_t row1_end = split ? blank : static_cast<std::size_t>(width);
                std::string row1, row2;
                split_rows(text, width, row1, row2);
                ASSERT_EQ(row1, text.substr(0, row1_end)) << width << " '" << text << "'";
                ASSERT_EQ(row2, text.substr(split ? blank + 1 : row1_end)) << width << " '" << text << "'";
            }
        }
    }
}

TEST(RowLayout, CentringPerMode)
{
    struct Case {
        RowMode mode;
        int columns;
        bool center;
        std::string desc, copy;
        EntryRows rows;
    };
    const Case cases[] = {
        {RowMode::Four, 16, false, "Moon Racer Super Edition", "(c) X", {"Moon Racer", "Super Edition", "(c) X", ""}},
        {RowMode::Four,
         16,
         true,
         "Moon Racer Super Edition",
         "(c) X",
         {"   Moon Racer", " Super Edition", "     (c) X", ""}},
        {RowMode::Two, 10, true, "abcde", "", {"  abcde", "", "     ", ""}},  // an empty row 1 is centred too
        {RowMode::Two, 10, false, "abcde", "", {"abcde", "", "", ""}},
        {RowMode::One, 21, true, "abcde", "ab", {"  abcde", "", "    ab", ""}},  // width 10
        {RowMode::Two, 4, true, "toolongrow", "x", {"toolongrow", "", " x", ""}},
    };
    for (const auto& c : cases) {
        EntryRowViews views{{1, "stale"}, {1, "stale"}, {1, "stale"}, {1, "stale"}};
        lay_out_row_views(c.desc, c.copy, c.mode, c.columns, c.center, views);
        const EntryRows rows = rows_of(views);
        EXPECT_EQ(rows.DescRow1, c.rows.DescRow1) << c.desc;
        EXPECT_EQ(rows.DescRow2, c.rows.DescRow2) << c.desc;
        EXPECT_EQ(rows.CopyRow1, c.rows.CopyRow1) << c.desc;
        EXPECT_EQ(rows.CopyRow2, c.rows.CopyRow2) << c.desc;
    }
}

namespace {

// Puts half of (width - the row's length) blanks in front of the row; none when
// that number is 0 or less.
void centre(std::string& row, std::int64_t width)
{
    const std::int64_t pad = (width - static_cast<std::int64_t>(row.size())) / 2;
    if (pad > 0)
        row.insert(0, static_cast<std::size_t>(pad), ' ');
}

// The four-row split made plainly: the last blank from position width down to
// 2, or else a cut at the width.
void plain_split(const std::string& text, int width, std::string& row1, std::string& row2)
{
    if (static_cast<int>(text.size()) <= width) {
        row1 = text;
        row2.clear();
        return;
    }
    const std::size_t blank = width >= 2 ? text.rfind(' ', static_cast<std::size_t>(width) - 1) : std::string::npos;
    const bool at_blank = blank != std::string::npos && blank >= 1;
    const std::size_t end = at_blank ? blank : static_cast<std::size_t>(std::max(width, 0));
    row1 = text.substr(0, end);
    row2 = text.substr(at_blank ? blank + 1 : end);
}

// Rows made plainly: split for four rows, then centred in place.
EntryRows plain_rows(const std::string& desc, const std::string& copy, RowMode mode, int columns, bool center)
{
    EntryRows rows{desc, "", copy, ""};
    if (mode == RowMode::Four) {
        plain_split(desc, columns, rows.DescRow1, rows.DescRow2);
        plain_split(copy, columns, rows.CopyRow1, rows.CopyRow2);
    }
    if (center) {
        const int width = mode == RowMode::One ? columns / 2 : columns;
        for (std::string* row : {&rows.DescRow1, &rows.DescRow2, &rows.CopyRow1, &rows.CopyRow2})
            if (!row->empty() || row == &rows.DescRow1 || row == &rows.CopyRow1)
                centre(*row, width);
    }
    return rows;
}

}  // namespace

TEST(RowLayout, RowViewsMatchSplittingThenCentring)
{
    const std::string texts[] = {
        "", "a", "Moon Racer Super Edition", "abcdefgh ij", " abcdefgh", "(c) 1981 Example Corp"};
    for (const RowMode mode : {RowMode::One, RowMode::Two, RowMode::Four})
        for (const int columns : {1, 2, 4, 7, 16, 40})
            for (const bool center : {false, true})
                for (const auto& desc : texts)
                    for (const auto& copy : texts) {
                        const EntryRows expected = plain_rows(desc, copy, mode, columns, center);
                        EntryRowViews views;
                        lay_out_row_views(desc, copy, mode, columns, center, views);
                        const EntryRows rows = rows_of(views);
                        const std::string what = desc + " / " + copy + ", " + std::to_string(columns);
                        EXPECT_EQ(rows.DescRow1, expected.DescRow1) << what;
                        EXPECT_EQ(rows.DescRow2, expected.DescRow2) << what;
                        EXPECT_EQ(rows.CopyRow1, expected.CopyRow1) << what;
                        EXPECT_EQ(rows.CopyRow2, expected.CopyRow2) << what;
                    }
}
