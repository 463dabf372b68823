#pragma once
// Lays an entry's description and copyright text out into display rows.

#include "conversion_settings.hpp"

#include <cstdint>
#include <string>

namespace calvaro {

struct EntryRows {
    std::string DescRow1, DescRow2;
    std::string CopyRow1, CopyRow2;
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

}  // namespace calvaro
