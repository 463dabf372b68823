#pragma once
// Lays an entry's description and copyright text out into display rows.

#include "conversion_settings.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace calvaro {

struct EntryRows {
    std::string DescRow1, DescRow2;
    std::string CopyRow1, CopyRow2;
};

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

// Splits a text for four-row mode: a text longer than the row width is split at
// the last blank from position width down to 2, which belongs to neither row.
// Without such a blank, row 1 is the first width characters and row 2 the rest.
// Row 2 is not split again.
void split_rows(const std::string& text, std::int64_t width, std::string& row1, std::string& row2);

// One and two rows: each text on its first row. Four rows: each text split.
// With centring on, rows get half of their free width as blanks in front; the
// width is the columns, or half of them on one row.
void lay_out_rows(const std::string& GameDesc, const std::string& GameCopyright, RowMode mode, std::int64_t LCDLength,
                  bool Center, EntryRows& rows);
// The same layout as views into the two texts, valid while they stay unchanged.
void lay_out_row_views(std::string_view GameDesc, std::string_view GameCopyright, RowMode mode, std::int64_t LCDLength,
                       bool Center, EntryRowViews& rows);

}  // namespace calvaro
