#include "conversion/layout/display.hpp"

#include "conversion/list/list_file.hpp"

#include <algorithm>

namespace calvaro {

namespace {

std::string row_text(const RowView& row)
{
    return std::string(row.pad, ' ').append(row.text);
}

}  // namespace

std::vector<std::string> display_rows(const EntryRowViews& rows, const DisplayGeometry& geometry,
                                      std::vector<bool>* wider)
{
    std::vector<std::string> shown;
    switch (geometry.mode) {
    case RowMode::One:
        shown.push_back(
            row_text(rows.DescRow1) +
            std::string(static_cast<std::size_t>(one_row_gap(rows.DescRow1.size(), geometry.columns)), ' ') +
            row_text(rows.CopyRow1));
        break;
    case RowMode::Two: shown = {row_text(rows.DescRow1), row_text(rows.CopyRow1)}; break;
    case RowMode::Four:
        shown = {row_text(rows.DescRow1), row_text(rows.DescRow2), row_text(rows.CopyRow1), row_text(rows.CopyRow2)};
        break;
    }
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(geometry.columns, 0));
    if (wider != nullptr)
        wider->clear();
    for (std::string& row : shown) {
        if (wider != nullptr)
            wider->push_back(row.size() > width);
        row.resize(width, ' ');
    }
    return shown;
}

}  // namespace calvaro
