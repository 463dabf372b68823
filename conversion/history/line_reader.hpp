#pragma once
// Reads a history file line by line, in a stream, with the line rules of the
// history format:
// - a line ends at a line feed, which is not part of it;
// - carriage returns never reach a line's text (one before a line feed belongs to
//   the line end, any other is dropped);
// - a Ctrl-Z ends the text of its line and is consumed; the rest of that line is
//   passed over up to its line feed, stopping in front of a further Ctrl-Z;
// - a last line without a line end is still a line;
// - the input is at its end when no byte is left or the next byte is a Ctrl-Z.
// A caller can keep only the head of a line and pass over the rest, so lines
// that are not needed are never held whole.

#include "base/byte_stream.hpp"
#include "conversion/history/byte_block.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

// The carriage-return rule, for every reading path of LineReader and for the
// text of history.xml: a carriage return right before a line feed belongs to
// the line end, and any other is dropped, so that none reaches a line's text.

constexpr char kCarriageReturn = '\r';

// Whether a byte of a line (other than its line feed) is dropped from its text.
constexpr bool is_dropped_from_text(char byte)
{
    return byte == kCarriageReturn;
}

// Appends the text among bytes (a stretch of one line, without its line feed)
// to text, at most room bytes of it, and takes what it appended off room.
// Returns how many of the bytes it has used up: all of them, unless room ran
// out first (a carriage return right after the last byte taken is used up).
inline std::size_t append_line_text(std::string& text, std::string_view bytes, std::size_t& room)
{
    std::size_t used = 0;
    while (used < bytes.size() && room > 0) {
        const std::string_view rest = bytes.substr(used);
        const void* found = std::memchr(rest.data(), kCarriageReturn, rest.size());
        const std::size_t dropped =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - rest.data()) : rest.size();
        const std::size_t run = std::min(dropped, room);
        text.append(rest.data(), run);
        room -= run;
        used += run;
        if (run == dropped && found)
            ++used;  // the carriage return is passed over
    }
    return used;
}

// The length of a line's text when it can be shown in place, without a copy:
// its bytes before the line feed, which stands at line_feed, less a carriage
// return right before it. That is possible only when the line holds no other
// carriage return. first_return is where its first carriage return stands,
// anything at or past line_feed when there is none. Returns npos when a
// carriage return stands inside the text, which only a copy can drop.
constexpr std::size_t text_in_place(std::size_t first_return, std::size_t line_feed)
{
    if (first_return >= line_feed)
        return line_feed;
    return first_return + 1 == line_feed ? first_return : std::string_view::npos;
}

class LineReader {
public:
    explicit LineReader(ByteSource& source, std::size_t buffer_size = 256 * 1024);

    // True when no byte is left or the next byte is a Ctrl-Z.
    bool at_end();
    // True when no byte at all is left.
    bool exhausted();

    // Reads the next line whole into line.
    void read_line(std::string& line);
    // Reads at most keep bytes of the next line's text into head and stops there;
    // the caller then finishes the line with read_rest or skip_rest.
    void read_head(std::string& head, std::size_t keep);
    // Appends at most keep more bytes of the current line's text.
    void read_more(std::string& line, std::size_t keep);
    // Appends the rest of the current line's text.
    void read_rest(std::string& line);
    // Passes over the rest of the current line.
    void skip_rest();
    // Passes over whole lines whose text does not begin with first, stopping in
    // front of one that does, at the end of the input, or earlier (the caller reads
    // on line by line and calls again). Much faster than reading line by line.
    // first must not be a line feed, carriage return or Ctrl-Z.
    void skip_lines_not_starting_with(char first)
    {
        if (phase_ == Phase::BetweenLines && pos_ + 1 < end_) {
            if (buffer_[pos_] == first)
                return;  // often the very next line
            if (buffer_[pos_] == '\n' && buffer_[pos_ + 1] == first) {
                ++pos_;  // or the one after an empty line
                return;
            }
        }
        skip_lines_slowly(first);
    }
    // Passes over empty lines (a line feed alone, or after a carriage return)
    // at hand in the buffer; any other empty line is left to the calls above.
    void skip_plain_empty_lines()
    {
        if (phase_ != Phase::BetweenLines)
            return;
        for (;;) {
            // The line feed first, or second after a carriage return, which
            // then belongs to the line end.
            const std::size_t line_feed = pos_ < ctrl_z_ && is_dropped_from_text(buffer_[pos_]) ? 1 : 0;
            if (pos_ + line_feed >= ctrl_z_ || buffer_[pos_ + line_feed] != '\n')
                return;
            pos_ += line_feed + 1;
        }
    }
    // Takes the next line whole, without copying it, when it is plain: the buffer
    // can hold it, it holds no carriage return but one right before its line
    // feed (which belongs to the line end), and a line feed ends it before any
    // Ctrl-Z. text then shows the line's text inside the buffer, valid until the
    // next call, and ascii tells whether every byte of it is below 128.
    // Otherwise nothing is read and false is returned: the caller reads that
    // line with the calls above.
    bool take_plain_line(std::string_view& text, bool& ascii)
    {
        // The common case, inline: the line's end found in the buffer, before
        // any Ctrl-Z; the answer is then final, plain or not.
        if (phase_ == Phase::BetweenLines && pos_ < ctrl_z_) {
            const Found found = take_in_place(ctrl_z_, text, ascii);
            if (found != Found::NoLineFeed)
                return found == Found::Plain;
        }
        return take_plain_line_slowly(text, ascii);
    }

private:
    enum class Phase { BetweenLines, Text, PassOver };

    // Lines that begin with "$" and biography lines are mostly short: the first
    // bytes of a line are looked at in blocks, without a call.
    static constexpr std::size_t kQuickLength = 4 * ByteBlock::kSize;
    // Bytes that can be read past the buffer's end, for a block that begins
    // inside it.
    static constexpr std::size_t kSlack = ByteBlock::kSize;

    struct PlainLine {
        std::size_t line_feed = 0;    // where the line feed stands
        std::size_t text_length = 0;  // the text before it, less a carriage return
        bool ascii = false;           // every byte of the text is below 128
    };
    enum class Found {
        Plain,      // the line can be shown in place
        NotPlain,   // a carriage return stands inside its text
        NoLineFeed  // none among the bytes looked at
    };

    // Finds the line feed that ends the line at bytes among its first limit
    // bytes (at least one), and tells whether the line is plain. Each block is
    // looked at once, for line feeds, carriage returns and bytes of 128 or
    // more together. Blocks may be read up to kSlack bytes past the limit.
    static Found find_plain_line(const char* bytes, std::size_t limit, PlainLine& line)
    {
        ByteMask high = 0;
        std::size_t first_return = std::string_view::npos;
        for (std::size_t at = 0; at < kQuickLength; at += ByteBlock::kSize) {
            const ByteBlock block = ByteBlock::load(bytes + at);
            const ByteMask feeds = block.equal_to('\n');
            const ByteMask returns = block.equal_to(kCarriageReturn);
            if (feeds != 0) {
                const int in_block = first_in_mask(feeds);
                const ByteMask before = first_bytes(in_block);
                line.line_feed = at + static_cast<std::size_t>(in_block);
                line.text_length = line.line_feed;
                line.ascii = (high | (block.high() & before)) == 0;
                if ((returns & before) != 0 || first_return != std::string_view::npos) {
                    if (first_return == std::string_view::npos)
                        first_return = at + static_cast<std::size_t>(first_in_mask(returns));
                    line.text_length = text_in_place(first_return, line.line_feed);
                    if (line.text_length == std::string_view::npos)
                        return line.line_feed < limit ? Found::NotPlain : Found::NoLineFeed;
                }
                return line.line_feed < limit ? Found::Plain : Found::NoLineFeed;
            }
            if (returns != 0 && first_return == std::string_view::npos)
                first_return = at + static_cast<std::size_t>(first_in_mask(returns));
            if (at + ByteBlock::kSize >= limit)
                return Found::NoLineFeed;
            high |= block.high();
        }
        const char* rest = bytes + kQuickLength;
        const void* feed = std::memchr(rest, '\n', limit - kQuickLength);
        if (!feed)
            return Found::NoLineFeed;
        const std::string_view tail(rest, static_cast<std::size_t>(static_cast<const char*>(feed) - rest));
        if (first_return == std::string_view::npos)
            if (const std::size_t in_tail = tail.find(kCarriageReturn); in_tail != std::string_view::npos)
                first_return = kQuickLength + in_tail;
        line.line_feed = kQuickLength + tail.size();
        line.text_length = text_in_place(first_return, line.line_feed);
        if (line.text_length == std::string_view::npos)
            return Found::NotPlain;
        line.ascii = high == 0 && is_ascii(tail);
        return Found::Plain;
    }

    // Takes the line at pos_ in place when find_plain_line finds it plain
    // before stop.
    Found take_in_place(std::size_t stop, std::string_view& text, bool& ascii)
    {
        const char* start = buffer_.data() + pos_;
        PlainLine line;
        const Found found = find_plain_line(start, stop - pos_, line);
        if (found == Found::Plain) {
            text = std::string_view(start, line.text_length);
            ascii = line.ascii;
            pos_ += line.line_feed + 1;
        }
        return found;
    }

    // Makes sure a byte is at hand; false at the end of the input.
    bool fill() { return pos_ < end_ || refill(); }
    void skip_lines_slowly(char first);
    bool take_plain_line_slowly(std::string_view& text, bool& ascii);
    bool refill();
    // Moves the unread bytes to the buffer's front and reads more behind them;
    // false when the buffer is full or the input has ended.
    bool top_up();
    std::size_t find_in_buffer(char byte, std::size_t from) const;
    std::size_t next_ctrl_z();
    // Copies text bytes into out (dropping carriage returns) until the line's
    // text ends or out has grown by limit bytes.
    void take_text(std::string* out, std::size_t limit);
    void take_head(std::string& out, std::size_t limit);
    void pass_over();

    ByteSource& source_;
    // The bytes read, and kSlack more behind them.
    std::vector<char> buffer_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    // Position of the next Ctrl-Z at or after pos_, or end_; found again only
    // once pos_ has passed it.
    std::size_t ctrl_z_ = 0;
    bool eof_ = false;
    Phase phase_ = Phase::BetweenLines;
};

}  // namespace calvaro
