/*
 * Lays out the help for a fixed width. `wrapped` breaks text between words, and every override
 * that shows text relies on it. The description and the footer come from the base formatter; their
 * last character is dropped, the text is rewrapped from column zero, and one line end is added
 * back. Each option row pads its name out to the formatter's column width and wraps its
 * description under that column. The usage text is fixed and does not look at the app.
 */
#include "help_format.hpp"

#include <algorithm>

namespace calvaro::cli {

// For example, width 10, indent 0 and "ab cde fghij" gives "ab" (column 2), then " cde" (2+1+3=6
// fits), then "fghij" on a new line, since 6+1+5=12 exceeds 10. A run of spaces yields empty words
// that are skipped, so it collapses to one space. Each '\n' starts its own line, so blank lines in
// the text stay blank.
std::string wrapped(std::string_view text, std::size_t width, std::size_t indent)
{
    std::string out;
    std::size_t column = indent;
    bool line_empty = true;
    const auto new_line = [&] {
        out += '\n';
        out.append(indent, ' ');
        column = indent;
        line_empty = true;
    };
    for (std::size_t start = 0;;) {
        // When no space or line end follows, `find_first_of` returns npos, and `min` clamps it to
        // the text's end so the last word is taken.
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (!word.empty()) {
            // The first word of a line never breaks, so a word wider than the line still goes out
            // whole.
            if (!line_empty && column + 1 + word.size() > width)
                new_line();
            if (!line_empty) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
            line_empty = false;
        }
        // Reaching the text's end returns, even when the last character was a space or line end.
        if (end == text.size())
            return out;
        if (text[end] == '\n')
            new_line();
        start = end + 1;
    }
}

std::string HelpFormatter::make_usage(const CLI::App*, std::string name) const
{
    return "Usage: " + name + " [OPTIONS] HISTORY OUTPUT\n       " + name +
           " --settings FILE [OPTIONS] [HISTORY] [OUTPUT]\n";
}

std::string HelpFormatter::make_description(const CLI::App* app) const
{
    const std::string description = CLI::Formatter::make_description(app);
    if (description.empty())
        return description;
    return wrapped(description.substr(0, description.size() - 1), kHelpWidth, 0) + "\n";
}

std::string HelpFormatter::make_footer(const CLI::App* app) const
{
    const std::string footer = CLI::Formatter::make_footer(app);
    if (footer.empty())
        return footer;
    return wrapped(footer.substr(0, footer.size() - 1), kHelpWidth, 0) + "\n";
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool is_positional) const
{
    std::string row = "  " + make_option_name(option, is_positional) + make_option_opts(option);
    const std::string description = make_option_desc(option);
    if (!description.empty()) {
        const std::size_t column = get_column_width();
        // A name that reaches the description's column has its row to itself.
        if (row.size() >= column) {
            row += '\n';
            row.append(column, ' ');
        } else {
            row.append(column - row.size(), ' ');
        }
        row += wrapped(description, kHelpWidth, column);
    }
    return row + "\n";
}

}  // namespace calvaro::cli
