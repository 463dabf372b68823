/*
 * Tests and splits the lines of a history.dat: whether a line's head names a software list,
 * whether a line only gives a game's age, where an entry's biography line is, and how that line
 * splits at "(c)". The prefix and suffix helpers leave the view unchanged when the text is absent,
 * so the age tests chain them from the line's ends. find_biography_line shows a line inside the
 * reader's buffer where it can and copies it only when it must.
 */
#include "conversion/history/history_records.hpp"

#include "base/text.hpp"
#include "conversion/history/byte_block.hpp"
#include "conversion/history/line_reader.hpp"

namespace calvaro {

namespace {

bool is_list_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool take_prefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool take_suffix(std::string_view& text, std::string_view suffix)
{
    if (!text.ends_with(suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// Takes one or more digits from the end of text.
bool take_digits_at_end(std::string_view& text)
{
    std::size_t count = 0;
    while (count < text.size() && is_digit(text[text.size() - 1 - count]))
        ++count;
    text.remove_suffix(count);
    return count > 0;
}

// "<something> published <digits> year(s) ago:"
bool says_published_ago(std::string_view line)
{
    // Peels from the end: "Arcade Video game published 42 years ago:" loses " ago:", "years", " ",
    // "42" and " published ", leaving "Arcade Video game", which must not be empty.
    return take_suffix(line, " ago:") && (take_suffix(line, "years") || take_suffix(line, "year")) &&
           take_suffix(line, " ") && take_digits_at_end(line) && take_suffix(line, " published ") && !line.empty();
}

// "A <digits>-year-old <something>" or "An <digits>-year-old <something>"
bool says_years_old(std::string_view line)
{
    if (!take_prefix(line, "An ") && !take_prefix(line, "A "))
        return false;
    std::size_t digits = 0;
    while (digits < line.size() && is_digit(line[digits]))
        ++digits;
    line.remove_prefix(digits);
    return digits > 0 && take_prefix(line, "-year-old ") && !line.empty();
}

// The place of the first "(c)" in the line, or npos. Each "(" is a candidate;
// they are found a block of sixteen bytes at a time, the last few bytes one by one.
std::size_t copyright_mark(std::string_view line)
{
    const auto is_mark = [line](std::size_t at) {
        // The two bytes after a "(" are read from the line itself, so a "(" at the end of a block
        // is still matched across the block's edge.
        return at + 2 < line.size() && line[at + 1] == 'c' && line[at + 2] == ')';
    };
    std::size_t at = 0;
    for (; at + ByteBlock::kSize <= line.size(); at += ByteBlock::kSize) {
        // Clearing the lowest set bit each time brings up the next "(" of the block, until none is
        // left.
        for (ByteMask opens = ByteBlock::load(line.data() + at).equal_to('('); opens != 0; opens &= opens - 1) {
            const std::size_t open = at + static_cast<std::size_t>(first_in_mask(opens));
            if (is_mark(open))
                return open;
        }
    }
    for (; at < line.size(); ++at)
        if (line[at] == '(' && is_mark(at))
            return at;
    return std::string_view::npos;
}

}  // namespace

std::optional<bool> software_list_verdict(std::string_view head)
{
    if (head.empty() || head.front() != '$')
        return false;
    if (is_names_line(head) || is_bio_line(head))
        return false;
    for (std::size_t at = 1; at < head.size(); ++at) {
        // An "=" right after the "$" gives false, since a list's name needs at least one byte;
        // "$nes=" gives true with at = 4.
        if (head[at] == '=')
            return at > 1;
        if (!is_list_name_char(head[at]))
            return false;
    }
    return std::nullopt;  // the name may go on, and its "=" is still to come
}

bool is_software_list_line(std::string_view line)
{
    return software_list_verdict(line).value_or(false);
}

bool says_age(std::string_view line)
{
    // Trailing blanks and tabs go first, so an age line ending in them still matches the suffix
    // tests.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return says_published_ago(line) || says_years_old(line);
}

bool find_biography_line(LineReader& reader, std::string& line, std::string_view& text, bool& ascii)
{
    for (;;) {
        reader.skip_plain_empty_lines();
        if (reader.take_plain_line(text, ascii)) {
            // A plain empty line is passed over.
            if (text.empty())
                continue;
            return true;
        }
        if (reader.exhausted())
            return false;
        // A line the buffer cannot show whole is copied into line.
        reader.read_line(line);
        if (!line.empty()) {
            text = line;
            ascii = is_ascii(line);
            return true;
        }
    }
}

BiographyView split_biography(std::string_view line)
{
    const std::size_t mark = copyright_mark(line);
    if (mark == std::string_view::npos)
        return {line, "No mfg/vendor info", false};
    // "Pac-Man (c) 1980 Namco." has mark 8, so it gives "Pac-Man" and "(c) 1980 Namco", the last
    // character dropped; a mark at 0 gives an empty description.
    return {line.substr(0, mark >= 1 ? mark - 1 : 0), line.substr(mark, line.size() - 1 - mark), true};
}

}  // namespace calvaro
