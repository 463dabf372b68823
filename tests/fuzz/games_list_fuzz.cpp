// Fuzzes the games list's reader against a plainer reading of the same bytes:
// each line, less a byte-order mark at the start, the blanks, tabs and
// carriage returns at either end, is a name unless it is empty or begins with
// "#". A list made of the names holds each of them in upper and lower case,
// and a folder entry's game is its name up to its last full stop.

#include "conversion/titles/games_list.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::vector<std::string> plain_names(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::vector<std::string> names;
    std::string line;
    const auto finish = [&] {
        std::size_t first = 0, last = line.size();
        while (first < last && blank(line[first]))
            ++first;
        while (last > first && blank(line[last - 1]))
            --last;
        if (last > first && line[first] != '#')
            names.push_back(line.substr(first, last - first));
        line.clear();
    };
    for (const char c : bytes)
        if (c == '\n')
            finish();
        else
            line += c;
    finish();
    return names;
}

std::string with_case(std::string text, bool upper)
{
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = calvaro::games_in_text(bytes);
    check(names == plain_names(bytes), "the names differ from a plainer reading");

    const calvaro::GamesList list(names);
    check(list.size() <= names.size(), "more games than names");
    for (const std::string& name : names) {
        check(list.holds(with_case(name, true)), "a name in upper case is not held");
        check(list.holds(with_case(name, false)), "a name in lower case is not held");
        const std::string_view game = calvaro::game_of_entry(name);
        const std::size_t dot = name.rfind('.');
        check(game == (dot == std::string::npos || dot == 0 ? std::string_view(name)
                                                            : std::string_view(name).substr(0, dot)),
              "a folder entry's game");
    }
    return 0;
}
