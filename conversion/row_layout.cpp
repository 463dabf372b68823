#include "row_layout.hpp"

#include "text.hpp"

#include <algorithm>

namespace calvaro {

void split_rows(const std::string& text, std::int64_t width, std::string& row1, std::string& row2)
{
    const auto length = static_cast<std::int64_t>(text.size());
    if (length <= width) {
        row1 = text;
        row2.clear();
        return;
    }
    // Positions count from 1: look at width down to 2 for a blank.
    for (std::int64_t q = std::min(width, length); q >= 2; --q) {
        if (text[static_cast<std::size_t>(q - 1)] == ' ') {
            row1.assign(text, 0, static_cast<std::size_t>(q - 1));
            row2.assign(text, static_cast<std::size_t>(q));
            return;
        }
    }
    // A negative width cuts at 0, leaving row 1 empty and row 2 the whole text.
    const auto cut = static_cast<std::size_t>(std::max<std::int64_t>(width, 0));
    row1.assign(text, 0, cut);
    row2.assign(text, cut);
}

void lay_out_rows(const std::string& GameDesc, const std::string& GameCopyright, RowMode mode, std::int64_t LCDLength,
                  bool Center, EntryRows& rows)
{
    if (mode == RowMode::Four) {
        split_rows(GameDesc, LCDLength, rows.DescRow1, rows.DescRow2);
        split_rows(GameCopyright, LCDLength, rows.CopyRow1, rows.CopyRow2);
    } else {
        rows.DescRow1 = GameDesc;
        rows.CopyRow1 = GameCopyright;
        rows.DescRow2.clear();
        rows.CopyRow2.clear();
    }
    if (!Center)
        return;

    // Example: one row of 20 columns centres on a width of 10.
    const std::int64_t width = mode == RowMode::One ? LCDLength / 2 : LCDLength;
    centre(rows.DescRow1, width);
    centre(rows.CopyRow1, width);
    if (!rows.DescRow2.empty())
        centre(rows.DescRow2, width);
    if (!rows.CopyRow2.empty())
        centre(rows.CopyRow2, width);
}

}  // namespace calvaro
