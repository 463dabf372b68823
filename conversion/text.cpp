/*
 * Byte-level text helpers: upper-casing ASCII letters, centring a row with leading blanks, and
 * splitting a path at its last platform separator.
 */
#include "text.hpp"

namespace calvaro {

void upper_ascii(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void centre(std::string& row, std::int64_t width)
{
    // Division truncates: a 5-byte row in width 10 gets 2 blanks, and a row at or over the width
    // gets none.
    const std::int64_t pad = (width - static_cast<std::int64_t>(row.size())) / 2;
    if (pad > 0)
        row.insert(0, static_cast<std::size_t>(pad), ' ');
}

std::string_view path_separators()
{
#ifdef _WIN32
    return "\\/:";
#else
    return "/";
#endif
}

static std::size_t after_last_separator(std::string_view path)
{
    const auto at = path.find_last_of(path_separators());
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string folder_part(std::string_view path)
{
    return std::string(path.substr(0, after_last_separator(path)));
}

std::string file_name_part(std::string_view path)
{
    return std::string(path.substr(after_last_separator(path)));
}

}  // namespace calvaro
