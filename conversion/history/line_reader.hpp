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
#include "base/text.hpp"
#include "conversion/history/byte_block.hpp"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace calvaro {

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
        for (;;)
            if (pos_ < ctrl_z_ && buffer_[pos_] == '\n')
                ++pos_;
            else if (pos_ + 1 < ctrl_z_ && buffer_[pos_] == '\r' && buffer_[pos_ + 1] == '\n')
                pos_ += 2;
            else
                return;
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
        // The common case, inline: a plain line wholly in the buffer, before
        // any Ctrl-Z.
        if (phase_ == Phase::BetweenLines && pos_ < ctrl_z_) {
            const char* start = buffer_.data() + pos_;
            PlainLine line;
            if (find_plain_line(start, ctrl_z_ - pos_, line)) {
                text = std::string_view(start, line.text_length);
                ascii = line.ascii;
                pos_ += line.line_feed + 1;
                return true;
            }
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

    // Finds the line feed that ends the line at bytes among its first limit
    // bytes (at least one), when no carriage return stands before it, save one
    // right before it. False when there is no such line feed. Blocks may be
    // read up to kSlack bytes past the limit.
    static bool find_plain_line(const char* bytes, std::size_t limit, PlainLine& line)
    {
        constexpr ByteMask kLastByte = ByteMask{1} << (ByteBlock::kSize - 1);
        ByteMask high = 0;
        bool return_last = false;  // the block before ended in a carriage return
        for (std::size_t at = 0; at < kQuickLength; at += ByteBlock::kSize) {
            const ByteBlock block = ByteBlock::load(bytes + at);
            const ByteMask feeds = block.equal_to('\n');
            const ByteMask returns = block.equal_to('\r');
            if (feeds != 0) {
                const int in_block = first_in_mask(feeds);
                const ByteMask before = first_bytes(in_block);
                line.line_feed = at + static_cast<std::size_t>(in_block);
                line.text_length = line.line_feed;
                line.ascii = (high | (block.high() & before)) == 0;
                if ((returns & before) != 0 || return_last) {
                    // Only a carriage return right before the line feed belongs
                    // to the line end; any other stands inside the text.
                    const bool at_end = return_last ? (returns & before) == 0 && in_block == 0
                                                    : (returns & before) == ByteMask{1} << (in_block - 1);
                    if (!at_end)
                        return false;
                    --line.text_length;
                }
                return line.line_feed < limit;
            }
            if (returns != 0 || return_last) {
                if (return_last || returns != kLastByte)
                    return false;  // a carriage return inside the text
                return_last = true;
            }
            if (at + ByteBlock::kSize >= limit)
                return false;
            high |= block.high();
        }
        const char* rest = bytes + kQuickLength;
        const void* feed = std::memchr(rest, '\n', limit - kQuickLength);
        if (!feed)
            return false;
        const std::string_view tail(rest, static_cast<std::size_t>(static_cast<const char*>(feed) - rest));
        const std::size_t first_return = tail.find('\r');
        if (return_last ? !tail.empty() : first_return != std::string_view::npos && first_return + 1 != tail.size())
            return false;
        line.line_feed = kQuickLength + tail.size();
        line.text_length = line.line_feed - (return_last || first_return != std::string_view::npos ? 1 : 0);
        line.ascii = high == 0 && is_ascii(tail);
        return true;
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
