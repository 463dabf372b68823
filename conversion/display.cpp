/*
 * Turns a biography line into an entry's fitted texts and its display rows. fit_entry splits the
 * line, cuts the texts and lays them out. display_rows then arranges the laid-out rows for the row
 * mode and pads or trims each row to the display's width.
 */
#include "display.hpp"

#include "list_file.hpp"
#include "long_texts.hpp"

#include <algorithm>

namespace calvaro {

void fit_entry(std::string_view biography_line, const DisplayGeometry& geometry, FittedEntry& entry)
{
    split_biography(biography_line, entry.bio);
    entry.desc_cut = entry.copyright_cut = false;
    if (entry.bio.found) {
        // Cutting happens only when split_biography reports its parts found; otherwise the texts
        // go to layout as the split left them, with both cut flags false.
        const std::int64_t limit = text_limit(geometry.mode, geometry.columns);
        entry.desc_cut = cut_description(entry.bio.GameDesc, limit);
        entry.copyright_cut = cut_copyright(entry.bio.GameCopyright, limit);
    }
    lay_out_rows(entry.bio.GameDesc, entry.bio.GameCopyright, geometry.mode, geometry.columns, geometry.center,
                 entry.rows);
}

std::vector<std::string> display_rows(const EntryRows& rows, const DisplayGeometry& geometry)
{
    std::vector<std::string> shown;
    switch (geometry.mode) {
    case RowMode::One:
        shown.push_back(
            rows.DescRow1 +
            std::string(static_cast<std::size_t>(one_row_gap(rows.DescRow1.size(), geometry.columns)), ' ') +
            rows.CopyRow1);
        break;
    case RowMode::Two: shown = {rows.DescRow1, rows.CopyRow1}; break;
    case RowMode::Four: shown = {rows.DescRow1, rows.DescRow2, rows.CopyRow1, rows.CopyRow2}; break;
    }
    // A negative column count is taken as zero, so every row comes back empty and resize is never
    // handed a huge size.
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(geometry.columns, 0));
    for (std::string& row : shown)
        row.resize(width, ' ');
    return shown;
}

}  // namespace calvaro
