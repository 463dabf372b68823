/*
 * Writes the list file one line at a time to a ByteSink. Each method appends its pieces to line_,
 * and end_line adds CRLF, hands the whole line to the sink and clears line_ for the next line.
 * write_entry is the only method that may hand over a line before its end, when many names make it
 * long.
 */
#include "list_file.hpp"

#include <algorithm>

namespace calvaro {

// Example: LCDLength 20 with a 7-byte first row gives 10 - 7 = 3 blanks, and a 12-byte row gives
// 0. An odd width of 21 also gives a half of 10.
std::int64_t one_row_gap(const std::string& DescRow1, std::int64_t LCDLength)
{
    return std::max<std::int64_t>(LCDLength / 2 - static_cast<std::int64_t>(DescRow1.size()), 0);
}

void ListWriter::end_line()
{
    // Clearing keeps line_'s memory for the next line, so each line reaches the sink exactly once.
    line_ += "\r\n";
    sink_.write(line_);
    line_.clear();
}

void ListWriter::write_header(std::string_view Header, std::string_view Footer)
{
    line_.append(Header).append(",").append(Footer);
    end_line();
}

void ListWriter::write_entry(const std::vector<std::string>& names, const EntryRows& rows, RowMode mode,
                             std::int64_t LCDLength, std::string_view Shared)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            line_ += ',';
        // Every name carries its own copy of the description rows.
        line_.append(names[i]).append(",").append(rows.DescRow1);
        if (!rows.DescRow2.empty())
            line_.append(Shared).append(rows.DescRow2);
        // Many names can make a long line: hand it over in pieces.
        if (line_.size() >= 64 * 1024) {
            // The sink gets the line in pieces; the last piece goes out in end_line.
            sink_.write(line_);
            line_.clear();
        }
    }
    end_line();

    if (mode == RowMode::One) {
        line_.append(static_cast<std::size_t>(one_row_gap(rows.DescRow1, LCDLength)), ' ');
        line_.append(rows.CopyRow1);
    } else {
        line_.append(Shared).append(rows.CopyRow1);
        if (!rows.CopyRow2.empty())
            line_.append(Shared).append(rows.CopyRow2);
    }
    end_line();
}

void ListWriter::write_default(std::string_view DefPre, std::string_view DefPost)
{
    line_.append("default,").append(DefPre);
    end_line();
    line_.append(DefPost);
    end_line();
}

}  // namespace calvaro
