// Fuzzes the streaming line reader against a plain byte-by-byte reading of the
// same line rules. The first byte picks the buffer size, so that lines, carriage
// returns and Ctrl-Z fall across buffer ends; the second seeds the choice of
// calls (whole lines, heads with the rest read or skipped, the two end tests).

#include "conversion/history/line_reader.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr char kCtrlZ = '\x1a';

// The line rules, one byte at a time, on bytes held whole.
class PlainReader {
public:
    explicit PlainReader(std::string_view bytes) : bytes_(bytes) {}

    bool exhausted() const { return at_ >= bytes_.size(); }
    bool at_end() const { return exhausted() || bytes_[at_] == kCtrlZ; }

    std::string read_line()
    {
        std::string line;
        while (at_ < bytes_.size()) {
            const char c = bytes_[at_++];
            if (c == '\n')
                return line;
            if (c == kCtrlZ) {
                // Pass over the rest up to the line feed, stopping in front of a Ctrl-Z.
                while (at_ < bytes_.size() && bytes_[at_] != kCtrlZ)
                    if (bytes_[at_++] == '\n')
                        break;
                return line;
            }
            if (c != '\r')
                line += c;
        }
        return line;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "line reader differs: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 64, 256 * 1024};
    const std::size_t buffer_size = sizes[data[0] % std::size(sizes)];
    std::uint32_t choice = data[1] * 2654435761u + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    calvaro::MemorySource source(bytes);
    calvaro::LineReader reader(source, buffer_size);
    PlainReader plain(bytes);
    std::string line;
    for (;;) {
        choice = choice * 1103515245u + 12345u;
        const unsigned pick = choice >> 16;
        // Either end test may come first; both are asked, as a run does.
        if (pick & 1) {
            check(reader.exhausted() == plain.exhausted(), "exhausted");
            check(reader.at_end() == plain.at_end(), "at end");
        } else {
            check(reader.at_end() == plain.at_end(), "at end");
            check(reader.exhausted() == plain.exhausted(), "exhausted");
        }
        if (plain.exhausted())
            break;
        const std::string expected = plain.read_line();
        const std::size_t keep = (pick >> 3) % 9;
        switch ((pick >> 1) % 3) {
        case 0:
            reader.read_line(line);
            check(line == expected, "a whole line");
            break;
        case 1:
            reader.read_head(line, keep);
            check(line == expected.substr(0, keep), "a line's head");
            reader.read_rest(line);
            check(line == expected, "a line's head and rest");
            break;
        default:
            reader.read_head(line, keep);
            check(line == expected.substr(0, keep), "a line's head");
            if ((pick >> 7) & 1)
                reader.skip_rest();  // otherwise the next end test passes over it
            break;
        }
    }
    return 0;
}
