// Fuzzes the edits file's reader: whatever the bytes, reading either gives
// edits or refuses with a message that names a line of the file. Edits read
// are never empty, and they survive a write and a second read unchanged, with
// the written file read back into the same bytes when written again.

#include "conversion/titles/edits_file.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

std::map<std::string, std::string> as_map(const calvaro::EditTable& table)
{
    std::map<std::string, std::string> map;
    for (const calvaro::EditTable::Edit& edit : table)
        map[std::string(edit.key())] = edit.text();
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    calvaro::EditTable table;
    try {
        table = calvaro::parse_edits(bytes, "edits.txt");
    } catch (const calvaro::EditsFileError& error) {
        const std::string message = error.what();
        const std::string head = "The edits file \"edits.txt\", line ";
        check(message.starts_with(head), "the message names the file");
        const long line = std::strtol(message.c_str() + head.size(), nullptr, 10);
        const auto lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        check(line >= 1 && line <= lines, "the message names a line of the file");
        return 0;
    }
    for (const calvaro::EditTable::Edit& edit : table)
        check(!edit.text().empty(), "an empty edit was read");

    const std::string written = calvaro::format_edits(table);
    check(written.find('\r') == std::string::npos, "the written file holds a carriage return");
    const calvaro::EditTable again = calvaro::parse_edits(written, "edits.txt");
    check(as_map(again) == as_map(table), "the edits changed through a write and a read");
    check(calvaro::format_edits(again) == written, "writing the edits read back gives other bytes");
    return 0;
}
