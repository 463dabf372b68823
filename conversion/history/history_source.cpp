#include "conversion/history/history_source.hpp"

#include "base/text.hpp"
#include "conversion/history/dat_source.hpp"
#include "conversion/history/line_reader.hpp"
#include "conversion/history/xml_source.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace calvaro {

namespace {

constexpr std::size_t kPeekChunk = 64 * 1024;
// Leading blanks held at most while looking for the first byte that is not one.
constexpr std::size_t kMaxHeldBlanks = 64 * 1024;
// Enough bytes to tell "<history" and "<?xml" from anything else.
constexpr std::size_t kSignatureSize = 8;

bool is_blank_byte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_xml_signature(std::string_view bytes)
{
    return bytes.starts_with("<?xml") || bytes.starts_with("<history");
}

// A history source together with the bytes it reads; holding the source itself
// makes each item one call, not two.
template <class Source>
class OpenedSource final : public HistorySource {
public:
    template <class... Arguments>
    OpenedSource(std::string prefix, ByteSource& rest, Arguments&&... arguments)
        : bytes_(std::move(prefix), rest), source_(bytes_, std::forward<Arguments>(arguments)...)
    {}

    bool next(HistoryItem& item) override { return source_.next(item); }

private:
    PrefixedSource bytes_;
    Source source_;
};

// The first bytes of a history file: what tells its form, and how to go on.
class Peek {
public:
    explicit Peek(ByteSource& bytes)
    {
        bool ended = false;
        while (!ended) {
            const std::size_t old = head_.size();
            head_.resize(old + kPeekChunk);
            const std::size_t n = bytes.read(head_.data() + old, kPeekChunk);
            head_.resize(old + n);
            ended = n == 0;
            if (head_.size() < kUtf8ByteOrderMark.size() && !ended)
                continue;
            blanks_from_ = head_.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
            const auto first =
                std::find_if_not(head_.begin() + static_cast<std::ptrdiff_t>(blanks_from_), head_.end(), is_blank_byte);
            first_ = static_cast<std::size_t>(first - head_.begin());
            if (first_ < head_.size() && head_.size() - first_ >= kSignatureSize)
                break;
            if (first_ == head_.size() && first_ - blanks_from_ > kMaxHeldBlanks)
                compact();
        }
    }

    bool is_xml() const { return is_xml_signature(std::string_view(head_).substr(first_)); }
    bool has_byte_order_mark() const { return blanks_from_ > 0; }

    // The bytes from the first one that is not a blank on, and where that byte
    // stands in the file (line and column counted from 0).
    std::string from_first(std::size_t& line, std::size_t& column) const
    {
        const std::string_view blanks = std::string_view(head_).substr(blanks_from_, first_ - blanks_from_);
        line = lines_dropped_ + static_cast<std::size_t>(std::count(blanks.begin(), blanks.end(), '\n'));
        const auto lf = blanks.rfind('\n');
        column = lf == std::string_view::npos ? columns_dropped_ + blanks.size() : blanks.size() - lf - 1;
        return head_.substr(first_);
    }

    // Every byte read, less the byte-order mark when it is not kept.
    std::string all(bool keep_byte_order_mark) const
    {
        return keep_byte_order_mark ? head_ : head_.substr(blanks_from_);
    }

private:
    // A file that begins with a great many blanks: whole lines of blanks are
    // dropped (they are neither names nor biographies), and the blanks of the
    // line that goes on shrink to one blank or, when they are only carriage
    // returns (which a line never holds), to none. A byte-order mark keeps the
    // line end behind it, so it never joins a later line.
    void compact()
    {
        const std::string_view blanks = std::string_view(head_).substr(blanks_from_);
        const auto lf = blanks.rfind('\n');
        if (lf != std::string_view::npos) {
            lines_dropped_ += static_cast<std::size_t>(std::count(blanks.begin(), blanks.begin() + lf + 1, '\n'));
            const std::size_t keep_line_end = blanks_from_ > 0 ? 1 : 0;
            lines_dropped_ -= keep_line_end;
            head_.erase(blanks_from_, lf + 1 - keep_line_end);
            columns_dropped_ = 0;
        }
        const std::size_t line_from = blanks_from_ + (head_.size() > blanks_from_ && head_[blanks_from_] == '\n');
        const std::string_view tail = std::string_view(head_).substr(line_from);
        if (tail.size() > kMaxHeldBlanks) {
            const bool blank = tail.find_first_of(" \t") != std::string_view::npos;
            columns_dropped_ += tail.size() - (blank ? 1 : 0);
            head_.resize(line_from);
            if (blank)
                head_ += ' ';
        }
        first_ = head_.size();
    }

    std::string head_;
    std::size_t blanks_from_ = 0;  // past the byte-order mark
    std::size_t first_ = 0;        // the first byte that is not a blank, or the end
    std::size_t lines_dropped_ = 0;
    std::size_t columns_dropped_ = 0;
};

}  // namespace

HistoryForm history_form_of(std::string_view first_bytes)
{
    if (first_bytes.starts_with(kUtf8ByteOrderMark))
        first_bytes.remove_prefix(kUtf8ByteOrderMark.size());
    const auto first = std::find_if_not(first_bytes.begin(), first_bytes.end(), is_blank_byte);
    return is_xml_signature(first_bytes.substr(static_cast<std::size_t>(first - first_bytes.begin())))
               ? HistoryForm::Xml
               : HistoryForm::Dat;
}

std::unique_ptr<HistorySource> open_history_source(ByteSource& bytes, TextEncoding encoding, const std::string& name)
{
    const Peek peek(bytes);
    if (peek.is_xml()) {
        std::size_t line = 0;
        std::size_t column = 0;
        std::string first = peek.from_first(line, column);
        return std::make_unique<OpenedSource<XmlSource>>(std::move(first), bytes, name, TextPosition{line, column});
    }
    // A byte-order mark is not text; only "bytes" keeps it, as it keeps every byte.
    return std::make_unique<OpenedSource<DatSource>>(peek.all(encoding == TextEncoding::Bytes), bytes, encoding);
}

}  // namespace calvaro
