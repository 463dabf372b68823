#include "base/text.hpp"

#include <cstring>

namespace calvaro {

void upper_ascii(std::string& text)
{
    char* bytes = text.data();
    const std::size_t size = text.size();
    if (size < 8) {
        for (std::size_t at = 0; at < size; ++at)
            bytes[at] = static_cast<char>(upper_ascii_word(static_cast<unsigned char>(bytes[at])));
        return;
    }
    const auto upper_at = [bytes](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        word = upper_ascii_word(word);
        std::memcpy(bytes + at, &word, 8);
    };
    for (std::size_t at = 0; at + 8 <= size; at += 8)
        upper_at(at);
    // The last eight bytes once more: upper-casing twice changes nothing.
    if (size % 8 != 0)
        upper_at(size - 8);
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
