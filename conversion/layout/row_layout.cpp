#include "conversion/layout/row_layout.hpp"

#include "conversion/history/byte_block.hpp"

#include <algorithm>
#include <bit>
#include <string_view>

namespace calvaro {

namespace {

// Where a text splits for four rows: row 1 is text[0, row1_end), row 2 is the
// text from row2_from on.
struct SplitPoint {
    std::size_t row1_end;
    std::size_t row2_from;
};

// The place of the last blank among the first end bytes of text, or npos.
// Displays are narrow: a block of sixteen bytes usually holds them all, and is
// searched without a branch on each byte.
std::size_t last_blank(std::string_view text, std::size_t end)
{
    for (; end >= ByteBlock::kSize; end -= ByteBlock::kSize) {
        const std::size_t at = end - ByteBlock::kSize;
        if (const ByteMask blanks = ByteBlock::load(text.data() + at).equal_to(' '))
            return at + static_cast<std::size_t>(std::bit_width(blanks) - 1);
    }
    for (; end > 0; --end)
        if (text[end - 1] == ' ')
            return end - 1;
    return std::string_view::npos;
}

SplitPoint split_point(std::string_view text, std::int64_t width)
{
    const auto length = static_cast<std::int64_t>(text.size());
    if (length <= width)
        return {text.size(), text.size()};
    // Positions count from 1: look at width down to 2 for a blank.
    if (width >= 2) {
        const auto blank = last_blank(text, static_cast<std::size_t>(std::min(width, length)));
        if (blank != std::string_view::npos && blank >= 1)
            return {blank, blank + 1};
    }
    const auto cut = static_cast<std::size_t>(std::max<std::int64_t>(width, 0));
    return {cut, cut};
}

// A row of text, put in the middle of width when centring.
RowView row_of(std::string_view text, std::int64_t width, bool center)
{
    const std::int64_t pad = center ? (width - static_cast<std::int64_t>(text.size())) / 2 : 0;
    return {pad > 0 ? static_cast<std::size_t>(pad) : 0, text};
}

// The rows of one text. A second row that stays empty is not centred.
void lay_out_text(std::string_view text, RowMode mode, std::int64_t columns, bool center, std::int64_t width,
                  RowView& row1, RowView& row2)
{
    const SplitPoint split = mode == RowMode::Four ? split_point(text, columns) : SplitPoint{text.size(), text.size()};
    row1 = row_of(text.substr(0, split.row1_end), width, center);
    const std::string_view rest = text.substr(split.row2_from);
    row2 = rest.empty() ? RowView{} : row_of(rest, width, center);
}

}  // namespace

void lay_out_row_views(std::string_view desc, std::string_view copyright, RowMode mode, std::int64_t lcd_length,
                       bool center, EntryRowViews& rows)
{
    // With centring, rows take half of their free width as blanks in front.
    const std::int64_t width = mode == RowMode::One ? lcd_length / 2 : lcd_length;
    lay_out_text(desc, mode, lcd_length, center, width, rows.DescRow1, rows.DescRow2);
    lay_out_text(copyright, mode, lcd_length, center, width, rows.CopyRow1, rows.CopyRow2);
}

std::int64_t one_row_gap(std::size_t desc_row1_length, std::int64_t lcd_length)
{
    return std::max<std::int64_t>(lcd_length / 2 - static_cast<std::int64_t>(desc_row1_length), 0);
}

}  // namespace calvaro
