#include "history_records.hpp"

#include "line_reader.hpp"
#include "text.hpp"

namespace calvaro {

bool is_names_line(std::string_view line)
{
    return line.substr(0, 5) == "$info";
}

bool is_bio_line(std::string_view line)
{
    return line.substr(0, 4) == "$bio";
}

void fill_names(std::string_view line, std::vector<std::string>& names)
{
    // The strings already in the table are reused: names lines come by the
    // hundred thousand.
    std::size_t count = 0;
    std::string_view rest = line.size() > 6 ? line.substr(6) : std::string_view();
    for (auto comma = rest.find(','); comma != std::string_view::npos && comma > 0; comma = rest.find(',')) {
        if (count == names.size())
            names.emplace_back();
        std::string& name = names[count++];
        name.assign(rest.substr(0, comma));
        upper_ascii(name);
        rest.remove_prefix(comma + 1);
    }
    // Example: after the first six characters, "abc,def," gives ABC and DEF, while "abc,def" gives
    // only ABC, since the text past the last comma is dropped.
    names.resize(count);  // an empty name, or no further comma, ends the list
}

bool read_biography_line(LineReader& reader, std::string& line)
{
    while (!reader.exhausted()) {
        reader.read_line(line);
        if (!line.empty())
            return true;
    }
    return false;
}

void split_biography(const std::string& line, Biography& bio)
{
    const auto mark = line.find("(c)");
    bio.found = mark != std::string::npos;
    if (!bio.found) {
        bio.GameDesc = line;
        bio.GameCopyright = "No mfg/vendor info";
        return;
    }
    // The character before "(c)" and the line's last character are left out: "Game (c) 1980X"
    // gives "Game" and "(c) 1980".
    bio.GameDesc.assign(line, 0, mark >= 1 ? mark - 1 : 0);
    bio.GameCopyright.assign(line, mark, line.size() - 1 - mark);
}

}  // namespace calvaro
