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
    names.clear();
    std::string_view rest = line.size() > 6 ? line.substr(6) : std::string_view();
    for (auto comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
        if (comma == 0)
            return;  // an empty name ends the list
        std::string& name = names.emplace_back(rest.substr(0, comma));
        upper_ascii(name);
        rest.remove_prefix(comma + 1);
    }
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

Biography split_biography(const std::string& line)
{
    Biography bio;
    const auto mark = line.find("(c)");
    if (mark == std::string::npos) {
        bio.GameDesc = line;
        bio.GameCopyright = "No mfg/vendor info";
        return bio;
    }
    bio.found = true;
    if (mark >= 1)
        bio.GameDesc = line.substr(0, mark - 1);
    bio.GameCopyright = line.substr(mark, line.size() - 1 - mark);
    return bio;
}

}  // namespace calvaro
