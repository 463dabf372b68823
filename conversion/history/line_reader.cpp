#include "conversion/history/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace calvaro {

namespace {
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1a';
constexpr std::size_t kShortHead = 64;
}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t buffer_size)
    : source_(source), buffer_(std::max<std::size_t>(buffer_size, 1) + kSlack), size_(buffer_.size() - kSlack)
{}

bool LineReader::refill()
{
    pos_ = end_ = ctrl_z_ = 0;
    while (!eof_ && end_ == 0) {
        end_ = source_.read(buffer_.data(), size_);
        if (end_ == 0)
            eof_ = true;
    }
    if (end_ == 0)
        return false;
    ctrl_z_ = find_in_buffer(kCtrlZ, 0);
    return true;
}

bool LineReader::top_up()
{
    if (eof_ || end_ - pos_ == size_)
        return false;
    // Bring the mark to or after pos_, so that it moves with the bytes.
    next_ctrl_z();
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        ctrl_z_ -= pos_;
        pos_ = 0;
    }
    const std::size_t old_end = end_;
    const std::size_t n = source_.read(buffer_.data() + end_, size_ - end_);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    end_ += n;
    // A mark at the old end stood for "none among the bytes kept".
    if (ctrl_z_ == old_end)
        ctrl_z_ = find_in_buffer(kCtrlZ, old_end);
    return true;
}

std::size_t LineReader::find_in_buffer(char byte, std::size_t from) const
{
    const void* hit = std::memchr(buffer_.data() + from, byte, end_ - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data()) : end_;
}

// The position of the next Ctrl-Z in the buffer, or end_ when there is none.
std::size_t LineReader::next_ctrl_z()
{
    if (ctrl_z_ < pos_)
        ctrl_z_ = find_in_buffer(kCtrlZ, pos_);
    return ctrl_z_;
}

bool LineReader::exhausted()
{
    if (phase_ != Phase::BetweenLines)
        skip_rest();
    return !fill();
}

bool LineReader::at_end()
{
    return exhausted() || buffer_[pos_] == kCtrlZ;
}

// The head of a line (a few bytes) is taken byte by byte: searching the whole line
// for its end would cost more than the head is worth.
void LineReader::take_head(std::string& out, std::size_t limit)
{
    for (std::size_t taken = 0; taken < limit && phase_ == Phase::Text; ++pos_) {
        if (pos_ == end_ && !fill()) {
            phase_ = Phase::BetweenLines;
            return;
        }
        const char c = buffer_[pos_];
        if (c == kLineFeed) {
            ++pos_;
            phase_ = Phase::BetweenLines;
            return;
        }
        if (c == kCtrlZ) {
            ++pos_;
            phase_ = Phase::PassOver;
            pass_over();
            return;
        }
        if (!is_dropped_from_text(c)) {
            out.push_back(c);
            ++taken;
        }
    }
}

void LineReader::take_text(std::string* out, std::size_t limit)
{
    std::size_t taken = 0;
    while (phase_ == Phase::Text) {
        if (!fill()) {
            phase_ = Phase::BetweenLines;  // a last line without a line end
            return;
        }
        const std::size_t stop = next_ctrl_z();
        const char* start = buffer_.data() + pos_;
        const void* lf = std::memchr(start, kLineFeed, stop - pos_);
        const std::size_t text_end =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) : stop;

        // Copy the line's text up to its end or the limit.
        std::size_t at = text_end;
        if (out != nullptr) {
            std::size_t room = limit - taken;
            at = pos_ + append_line_text(*out, std::string_view(start, text_end - pos_), room);
            taken = limit - room;
        }
        pos_ = at;
        if (at < text_end)
            return;  // the limit was reached inside the line's text
        if (at == end_)
            continue;  // the line goes on in the next buffer
        if (buffer_[at] == kLineFeed) {
            ++pos_;
            phase_ = Phase::BetweenLines;
        } else {  // a Ctrl-Z ends the line's text
            ++pos_;
            phase_ = Phase::PassOver;
            pass_over();
        }
    }
}

void LineReader::pass_over()
{
    while (phase_ == Phase::PassOver) {
        if (!fill()) {
            phase_ = Phase::BetweenLines;
            return;
        }
        const std::size_t stop = next_ctrl_z();
        const void* lf = std::memchr(buffer_.data() + pos_, kLineFeed, stop - pos_);
        if (lf) {
            pos_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
            phase_ = Phase::BetweenLines;
        } else if (stop < end_) {
            pos_ = stop;  // a further Ctrl-Z is left for the next read
            phase_ = Phase::BetweenLines;
        } else {
            pos_ = end_;
        }
    }
}

void LineReader::read_head(std::string& head, std::size_t keep)
{
    if (phase_ != Phase::BetweenLines)
        skip_rest();
    head.clear();
    phase_ = Phase::Text;
    read_more(head, keep);
}

void LineReader::read_more(std::string& line, std::size_t keep)
{
    if (keep <= kShortHead)
        take_head(line, keep);
    else
        take_text(&line, keep);
}

void LineReader::read_rest(std::string& line)
{
    take_text(&line, std::string::npos);
}

void LineReader::read_line(std::string& line)
{
    read_head(line, std::string::npos);
}

void LineReader::skip_rest()
{
    take_text(nullptr, 0);
    pass_over();
}

void LineReader::skip_lines_slowly(char first)
{
    if (phase_ != Phase::BetweenLines)
        skip_rest();
    while (fill()) {
        // Only the stretch before the next Ctrl-Z holds plain lines.
        const std::size_t stop = next_ctrl_z();
        const char* data = buffer_.data();
        std::size_t from = pos_;
        for (;;) {
            const void* hit = std::memchr(data + from, first, stop - from);
            if (!hit)
                break;
            const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            // A line's text begins here when only carriage returns stand between
            // this byte and the line's start.
            std::size_t back = at;
            while (back > pos_ && is_dropped_from_text(data[back - 1]))
                --back;
            if (back == pos_)
                return;
            if (data[back - 1] == kLineFeed) {
                pos_ = back;
                return;
            }
            from = at + 1;
        }
        // Pass over every line that ends in this stretch; a line that goes on past
        // it is left to line-by-line reading.
        std::size_t after_lf = stop;
        while (after_lf > pos_ && data[after_lf - 1] != kLineFeed)
            --after_lf;
        if (after_lf == pos_)
            return;
        pos_ = after_lf;
        if (pos_ < end_)
            return;
    }
}

bool LineReader::take_plain_line_slowly(std::string_view& text, bool& ascii)
{
    if (phase_ != Phase::BetweenLines)
        skip_rest();
    if (!fill())
        return false;
    for (;;) {
        const std::size_t stop = next_ctrl_z();
        if (pos_ < stop) {
            const Found found = take_in_place(stop, text, ascii);
            if (found != Found::NoLineFeed)
                return found == Found::Plain;
        }
        // A Ctrl-Z ends the line's text, or the line goes on past the buffer.
        if (stop < end_ || !top_up())
            return false;
    }
}

}  // namespace calvaro
