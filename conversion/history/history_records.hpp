#pragma once
// The two things a conversion takes from a history file: the game names of a
// "$info" line and the biography line that follows a "$bio" line.

#include "conversion/history/name_list.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

class LineReader;

// True when the line is a names line: its first five characters are "$info".
inline bool is_names_line(std::string_view line)
{
    return line.size() >= 5 && line[0] == '$' && line[1] == 'i' && line[2] == 'n' && line[3] == 'f' && line[4] == 'o';
}
// True when the line starts a biography: its first four characters are "$bio".
inline bool is_bio_line(std::string_view line)
{
    return line.size() >= 4 && line[0] == '$' && line[1] == 'b' && line[2] == 'i' && line[3] == 'o';
}

// True when the line names a software list: "$", one or more of a-z, 0-9 and
// "_", then "=" ("$nes=smb,"). Names lines and "$bio" lines never do.
bool is_software_list_line(std::string_view line);
// The same test on the head of a line: true or false when the head tells, and
// nothing when every byte after the "$" may still belong to a list's name.
std::optional<bool> software_list_verdict(std::string_view head);

// True when the line only says how old the game is ("Arcade Video game
// published 42 years ago:", "A 24-year-old SNK Neo-Geo MVS Cart."); blanks and
// tabs at its end do not count.
bool says_age(std::string_view line);
inline bool is_age_line(std::string_view line)
{
    // Most lines are told apart by their ends: an age line begins with "A" or
    // ends with ":", blanks or tabs.
    if (line.empty())
        return false;
    const char last = line.back();
    return (line.front() == 'A' || last == ':' || last == ' ' || last == '\t') && says_age(line);
}

// The biography line of an entry is the first non-empty line of its text,
// unless that line only says how old the game is: then it is the next
// non-empty one. Both forms of history file find it by this rule, each handing
// it the entry's non-empty lines in order.
class BiographyLineRule {
public:
    // True when line, the next non-empty line of the entry, is its biography line.
    bool is_biography_line(std::string_view line)
    {
        const bool first = first_;
        first_ = false;
        return !first || !is_age_line(line);
    }

private:
    bool first_ = true;
};

// Sets names from a names line: the text from the line's seventh character on is
// split at commas; every name a comma ends is kept upper-cased, up to the first
// empty one. Characters after the last comma form no name. Names are not trimmed.
inline void fill_names(std::string_view line, NameList& names)
{
    names.assign_upper(line.size() > 6 ? line.substr(6) : std::string_view());
}

// Reads forward to the first non-empty line (the biography line); false when the
// input's bytes end before one is found. The line is not copied where the reader
// can help it: text shows it inside the reader's buffer, or in line, valid until
// the reader reads on. ascii tells whether every byte of it is below 128.
bool find_biography_line(LineReader& reader, std::string& line, std::string_view& text, bool& ascii);

// The two texts of a biography line, as views: parts of the line, or a fixed text.
struct BiographyView {
    std::string_view GameDesc;
    std::string_view GameCopyright;
    bool found = false;  // the mark "(c)" was in the line
};

// Splits a biography line at its first "(c)": the description is what stands
// before it less the one character in front of the mark; the copyright text runs
// from the mark to the line's second-to-last character.
BiographyView split_biography(std::string_view line);

}  // namespace calvaro
