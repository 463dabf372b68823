// Fuzzes the streaming line reader against a plain reading of the same line
// rules on bytes held whole. Every call the history.dat source makes is made
// here by the same name, in orders the input picks:
//   byte 0     the reader's buffer size and how many bytes the source hands
//              out at a time, so that lines, carriage returns and Ctrl-Z fall
//              across buffer ends and reads;
//   byte 1     how many call bytes follow (up to 31); past them a generator
//              seeded from them picks the calls;
//   then       the call bytes, then the bytes read.
// The calls that pass over lines may stop early, where the reader finds it
// cheaper to leave lines to line-by-line reading; the plain reader then keeps
// every line the reader may stand at, and each answer of the reader must fit
// one of them.

#include "conversion/history/byte_block.hpp"
#include "conversion/history/line_reader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kAll = std::string::npos;

// A source that hands out at most step bytes a read.
class SteppedSource final : public calvaro::ByteSource {
public:
    SteppedSource(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min({size, step_, bytes_.size()});
        std::copy_n(bytes_.data(), n, buffer);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t step_;
};

struct Line {
    std::string text;  // every carriage return dropped
    // The text shown in place is possible: a line feed ends the line before
    // any Ctrl-Z, and the only carriage return, if any, stands right before it.
    bool plain = false;
    std::size_t length = 0;  // the line's bytes up to and with its line feed, when plain
    bool ctrl_z_first = false;
};

// The lines of the bytes, one byte at a time by the history rules: a line
// ends at a line feed; carriage returns are dropped; a Ctrl-Z ends the text
// and the rest is passed over up to the line feed, stopping in front of a
// further Ctrl-Z; a last line without a line end is still a line.
std::vector<Line> plain_lines(std::string_view bytes)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        Line line;
        const std::size_t start = at;
        line.ctrl_z_first = bytes[at] == kCtrlZ;
        const std::size_t feed = bytes.find('\n', start);
        if (feed != std::string_view::npos) {
            const std::string_view before = bytes.substr(start, feed - start);
            const auto returns = std::count(before.begin(), before.end(), '\r');
            line.plain = before.find(kCtrlZ) == std::string_view::npos &&
                         (returns == 0 || (returns == 1 && before.back() == '\r'));
            line.length = feed - start + 1;
        }
        while (at < bytes.size()) {
            const char c = bytes[at++];
            if (c == '\n')
                break;
            if (c == kCtrlZ) {
                while (at < bytes.size() && bytes[at] != kCtrlZ)
                    if (bytes[at++] == '\n')
                        break;
                break;
            }
            if (c != '\r')
                line.text += c;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string trace;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "line reader differs: %s\ncalls: %s\n", what, trace.c_str());
        std::abort();
    }
}

// Where the reader may stand: at the start of one of the lines listed
// (lines.size() for the end of the input), or, when in_line, inside that
// line with taken bytes of its text read (kAll: read whole).
class PlainReader {
public:
    PlainReader(std::vector<Line> lines, std::size_t buffer_size)
        : lines_(std::move(lines)), buffer_size_(buffer_size), at_{0}
    {}

    bool done() const { return !in_line_ && at_.size() == 1 && at_[0] == lines_.size(); }
    bool in_line() const { return in_line_; }

    // The rest of a line begun is passed over.
    void finish_line()
    {
        if (!in_line_)
            return;
        in_line_ = false;
        for (auto& line : at_)
            line = std::min(line + 1, lines_.size());
        unique();
    }

    void exhausted(bool answer)
    {
        finish_line();
        keep([&](std::size_t line) { return (line == lines_.size()) == answer; }, "exhausted");
    }
    void at_end(bool answer)
    {
        finish_line();
        keep([&](std::size_t line) { return (line == lines_.size() || lines_[line].ctrl_z_first) == answer; },
             "at end");
    }
    void read_line(std::string_view whole)
    {
        read_head(whole, kAll);
        finish_line();
    }
    void read_head(std::string_view head, std::size_t keep_bytes)
    {
        finish_line();
        keep([&](std::size_t line) { return text(line).substr(0, keep_bytes) == head; }, "a line's head");
        in_line_ = true;
        taken_ = keep_bytes;
    }
    void read_more(std::string_view more, std::size_t keep_bytes)
    {
        if (!in_line_) {
            check(more.empty(), "more text between lines");
            return;
        }
        keep(
            [&](std::size_t line) {
                const std::string_view all = text(line);
                return all.substr(std::min(taken_, all.size()), keep_bytes) == more;
            },
            "more of a line");
        taken_ = keep_bytes == kAll || taken_ == kAll ? kAll : taken_ + keep_bytes;
        if (taken_ == kAll)
            finish_line();  // the reader has read on past the line end
    }
    void take_plain_line(bool taken, std::string_view taken_text)
    {
        finish_line();
        if (taken) {
            keep(
                [&](std::size_t line) {
                    return line < lines_.size() && lines_[line].plain && lines_[line].text == taken_text;
                },
                "a line taken in place");
            for (auto& line : at_)
                ++line;
        } else {
            // A plain line that the buffer can hold is always taken.
            keep(
                [&](std::size_t line) {
                    return line == lines_.size() || !lines_[line].plain || lines_[line].length > buffer_size_;
                },
                "a line not taken in place");
        }
    }
    // The reader passes over lines that a call may pass over; it may stop at
    // any of them, and stops at the first it must not pass over.
    template <typename Passable>
    void pass_over_some(Passable passable)
    {
        std::vector<std::size_t> reach;
        for (std::size_t line : at_) {
            if (!reach.empty() && line <= reach.back())
                continue;  // reached from a line before it already
            reach.push_back(line);
            while (line < lines_.size() && passable(lines_[line]))
                reach.push_back(++line);
        }
        at_ = std::move(reach);
    }
    void skip_lines_not_starting_with(char first)
    {
        finish_line();
        pass_over_some(
            [&](const Line& line) { return !line.ctrl_z_first && (line.text.empty() || line.text[0] != first); });
    }
    // Only a line feed alone or after a carriage return.
    void skip_plain_empty_lines()
    {
        pass_over_some([](const Line& line) { return line.plain && line.text.empty(); });
    }

private:
    std::string_view text(std::size_t line) const
    {
        return line < lines_.size() ? std::string_view(lines_[line].text) : std::string_view();
    }
    template <typename Fits>
    void keep(Fits fits, const char* what)
    {
        at_.erase(std::remove_if(at_.begin(), at_.end(), [&](std::size_t line) { return !fits(line); }), at_.end());
        check(!at_.empty(), what);
    }
    void unique()
    {
        std::sort(at_.begin(), at_.end());
        at_.erase(std::unique(at_.begin(), at_.end()), at_.end());
    }

    std::vector<Line> lines_;
    std::size_t buffer_size_;
    std::vector<std::size_t> at_;
    bool in_line_ = false;
    std::size_t taken_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 64, 256 * 1024};
    const std::size_t steps[] = {kAll, 1, 2, 3, 7, 64};
    const std::size_t buffer_size = sizes[data[0] % std::size(sizes)];
    const std::size_t step = steps[data[0] / std::size(sizes) % std::size(steps)];
    const std::size_t call_bytes = std::min<std::size_t>(data[1] % 32, size - 2);
    const std::uint8_t* calls = data + 2;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2 + call_bytes, size - 2 - call_bytes);
    std::uint32_t state = 2166136261u;
    for (std::size_t i = 0; i < call_bytes; ++i)
        state = (state ^ calls[i]) * 16777619u;

    SteppedSource source(bytes, step);
    calvaro::LineReader reader(source, buffer_size);
    PlainReader plain(plain_lines(bytes), buffer_size);
    trace.clear();

    const std::size_t keeps[] = {0, 1, 2, 5, 6, 64, 65, kAll};
    const char firsts[] = {'$', 'a', ' ', '\xe9'};
    std::string line;
    std::string_view taken;
    bool ascii = false;
    // Enough calls to read every line, and a few more at the end.
    const std::size_t most_calls = 16 + 4 * bytes.size();
    std::size_t calls_at_end = 0;
    for (std::size_t n = 0; n < most_calls && calls_at_end < 4; ++n) {
        unsigned pick = 0;
        if (n < call_bytes) {
            pick = calls[n];
        } else {
            state = state * 1103515245u + 12345u;
            pick = state >> 16;
        }
        const std::size_t keep = keeps[(pick >> 4) % std::size(keeps)];
        const char first = firsts[(pick >> 4) % std::size(firsts)];
        const std::size_t before = line.size();
        trace += std::to_string(pick % 12) + " ";
        switch (pick % 12) {
        case 0:
            reader.read_line(line);
            plain.read_line(line);
            break;
        case 1:
            reader.read_head(line, keep);
            plain.read_head(line, keep);
            break;
        case 2:
            reader.read_more(line, keep);
            plain.read_more(std::string_view(line).substr(before), keep);
            break;
        case 3:
            reader.read_rest(line);
            plain.read_more(std::string_view(line).substr(before), kAll);
            break;
        case 4:
            reader.skip_rest();
            plain.finish_line();
            break;
        case 5: plain.at_end(reader.at_end()); break;
        case 6: plain.exhausted(reader.exhausted()); break;
        case 7:
            reader.skip_lines_not_starting_with(first);
            plain.skip_lines_not_starting_with(first);
            break;
        case 8:
            // It passes over nothing inside a line; a run calls it between lines.
            if (plain.in_line()) {
                reader.skip_rest();
                plain.finish_line();
            }
            reader.skip_plain_empty_lines();
            plain.skip_plain_empty_lines();
            break;
        case 9:
        case 10: {
            // The history.dat source's main step: "$" lines looked for in bulk,
            // then taken in place where possible.
            if (pick % 12 == 10) {
                reader.skip_lines_not_starting_with('$');
                plain.skip_lines_not_starting_with('$');
            }
            const bool took = reader.take_plain_line(taken, ascii);
            check(!took || ascii == calvaro::is_ascii(taken), "the ASCII answer");
            plain.take_plain_line(took, taken);
            break;
        }
        default:
            // Its search for the biography line: empty lines passed over, then
            // the next line taken in place.
            if (plain.in_line()) {
                reader.skip_rest();
                plain.finish_line();
            }
            reader.skip_plain_empty_lines();
            plain.skip_plain_empty_lines();
            const bool took = reader.take_plain_line(taken, ascii);
            check(!took || ascii == calvaro::is_ascii(taken), "the ASCII answer");
            plain.take_plain_line(took, taken);
            break;
        }
        if (plain.done())
            ++calls_at_end;
    }
    return 0;
}
