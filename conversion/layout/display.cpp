/*
 * Turns a fitted entry into the display's rows for its row mode, marking each row that shows part
 * of a cut text, then padding or truncating every row to exactly the display's columns.
 */
#include "conversion/layout/display.hpp"

#include <algorithm>

namespace calvaro {

namespace {

std::string row_text(const RowView& row)
{
    return std::string(row.pad, ' ').append(row.text);
}

}  // namespace

std::vector<DisplayRow> display_rows(const FittedEntry& entry, const DisplayGeometry& geometry)
{
    const EntryRowViews& rows = entry.rows;
    const bool desc = entry.desc_cut(), copy = entry.copyright_cut();
    std::vector<DisplayRow> shown;
    switch (geometry.mode) {
    case RowMode::One:
        shown.push_back(
            {row_text(rows.DescRow1) +
                 std::string(static_cast<std::size_t>(one_row_gap(rows.DescRow1.size(), geometry.columns)), ' ') +
                 row_text(rows.CopyRow1),
             desc || copy});
        break;
    case RowMode::Two: shown = {{row_text(rows.DescRow1), desc}, {row_text(rows.CopyRow1), copy}}; break;
    case RowMode::Four:
        shown = {{row_text(rows.DescRow1), desc},
                 {row_text(rows.DescRow2), desc && !rows.DescRow2.empty()},
                 {row_text(rows.CopyRow1), copy},
                 {row_text(rows.CopyRow2), copy && !rows.CopyRow2.empty()}};
        break;
    }
    // Negative columns count as zero, so every row then comes out empty, and it is marked wider
    // whenever it had any text.
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(geometry.columns, 0));
    for (DisplayRow& row : shown) {
        // Tested before the resize, which drops every character past the edge.
        row.wider = row.text.size() > width;
        row.text.resize(width, ' ');
    }
    return shown;
}

}  // namespace calvaro
