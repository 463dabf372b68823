#pragma once
// Lays an entry's description and copyright text out into display rows.

#include "conversion/conversion_settings.hpp"

#include <cstdint>
#include <string_view>

namespace calvaro {

// A row without copies: pad blanks, then text, which shows part of an entry's
// description or copyright text. A row is empty when both are.
struct RowView {
    std::size_t pad = 0;
    std::string_view text;

    std::size_t size() const { return pad + text.size(); }
    bool empty() const { return size() == 0; }
};

struct EntryRowViews {
    RowView DescRow1, DescRow2;
    RowView CopyRow1, CopyRow2;
};

// Lays the two texts out as views into them, valid while they stay unchanged.
// One and two rows: each text on its first row. Four rows: each text split:
// a text longer than the columns is split at the last blank from position
// lcd_length down to 2, which belongs to neither row; without such a blank, row
// 1 is the first lcd_length characters and row 2 the rest, which is not split
// again. With centring on, rows get half of their free width as blanks in
// front; the width is the columns, or half of them on one row. A second row
// that stays empty is not centred.
void lay_out_row_views(std::string_view desc, std::string_view copyright, RowMode mode, std::int64_t lcd_length,
                       bool center, EntryRowViews& rows);

// One row holds the description in its left half and the copyright text in its
// right half: the blanks that stand between them (none when the description,
// as laid out, fills its half or more).
std::int64_t one_row_gap(std::size_t desc_row1_length, std::int64_t lcd_length);

}  // namespace calvaro
