#include "conversion/list/list_file.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace calvaro {

namespace {

// Copies a few bytes without a call: an entry is made of many short pieces.
// Pieces of 4 to 32 bytes are copied as overlapping words, within the piece.
inline void copy_bytes(char* to, const char* from, std::size_t size)
{
    if (size > 32) {
        std::memcpy(to, from, size);
    } else if (size >= 8) {
        std::uint64_t a = 0, b = 0, c = 0, d = 0;
        std::memcpy(&a, from, 8);
        std::memcpy(&d, from + size - 8, 8);
        if (size > 16) {
            std::memcpy(&b, from + 8, 8);
            std::memcpy(&c, from + size - 16, 8);
            std::memcpy(to + 8, &b, 8);
            std::memcpy(to + size - 16, &c, 8);
        }
        std::memcpy(to, &a, 8);
        std::memcpy(to + size - 8, &d, 8);
    } else if (size >= 4) {
        std::uint32_t a = 0, d = 0;
        std::memcpy(&a, from, 4);
        std::memcpy(&d, from + size - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + size - 4, &d, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
}

constexpr std::size_t kLongLine = 64 * 1024;

// Room left after each entry, so that short pieces can be copied as blocks of
// this size: fixed-size copies need no branch on the piece's length.
constexpr std::size_t kBlock = NameList::kReadableAfter;

// Writes pieces one after another into memory made ready for them.
struct Composer {
    char* out;

    void copy(std::string_view bytes)
    {
        copy_bytes(out, bytes.data(), bytes.size());
        out += bytes.size();
    }
    // The same for bytes after which kBlock more can be read, with room for
    // kBlock more after them; the bytes may lie before out in the same memory.
    void copy_block(const char* from, std::size_t size)
    {
        if (size <= kBlock) {
            char block[kBlock];  // read whole before it is written
            std::memcpy(block, from, kBlock);
            std::memcpy(out, block, kBlock);
        } else {
            std::memmove(out, from, size);
        }
        out += size;
    }
    // Blanks in front of a row; up to kBlock of them written as one block,
    // which the room left after the entry covers.
    void blanks(std::size_t count)
    {
        if (count <= kBlock)
            std::memset(out, ' ', kBlock);
        else
            std::memset(out, ' ', count);
        out += count;
    }
    void row(const RowView& view)
    {
        blanks(view.pad);
        copy(view.text);
    }
    void line_end()
    {
        *out++ = '\r';
        *out++ = '\n';
    }
};

// A names line of the usual length, composed in place in one go; the room for
// it has been made.
void compose_names(Composer& out, const NameList& names, const EntryRowViews& rows, std::string_view shared)
{
    if (names.empty())
        return;
    const std::string_view first = names[0];
    out.copy_block(first.data(), first.size());
    const char* const description = out.out;
    *out.out++ = ',';
    out.row(rows.DescRow1);
    if (!rows.DescRow2.empty()) {
        out.copy(shared);
        out.row(rows.DescRow2);
    }
    // The description just written is copied after each further name; what
    // follows it in memory can be read, and the room left covers each copy.
    const auto description_size = static_cast<std::size_t>(out.out - description);
    for (std::size_t i = 1; i < names.size(); ++i) {
        const std::string_view name = names[i];
        *out.out++ = ',';
        out.copy_block(name.data(), name.size());
        out.copy_block(description, description_size);
    }
}

}  // namespace

ListWriter::ListWriter(ByteSink& sink, std::size_t hold) : sink_(sink), hold_(hold)
{
    // Room for what is held and an entry of the usual length, made once: every
    // new block of memory costs a page fault per page on first use.
    if (hold_ > 0)
        grow(hold_ + kLongLine);
}

void ListWriter::grow(std::size_t size)
{
    const std::size_t capacity = std::max(size_ + size, 2 * capacity_ + 256);
    auto line = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0)
        std::memcpy(line.get(), line_.get(), size_);
    line_ = std::move(line);
    capacity_ = capacity;
}

inline void ListWriter::make_room(std::size_t size)
{
    if (size > capacity_ - size_)
        grow(size);
}

inline void ListWriter::put(std::string_view bytes)
{
    make_room(bytes.size());
    copy_bytes(line_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

inline void ListWriter::end_line()
{
    put("\r\n");
}

void ListWriter::hand_over()
{
    if (size_ > 0)
        sink_.write(std::string_view(line_.get(), size_));
    size_ = 0;
}

void ListWriter::hand_over_held()
{
    if (size_ >= hold_)
        hand_over();
}

void ListWriter::write_header(std::string_view header, std::string_view footer)
{
    put(header);
    put(",");
    put(footer);
    end_line();
    hand_over_held();
}

void ListWriter::write_entry(const NameList& names, const EntryRowViews& rows, RowMode mode, std::int64_t lcd_length,
                             std::string_view shared)
{
    // What follows each name is the same for all of them.
    const std::size_t description_size =
        1 + rows.DescRow1.size() + (rows.DescRow2.empty() ? 0 : shared.size() + rows.DescRow2.size());
    const std::size_t names_size = names.joined().size() + names.size() * description_size;
    const std::size_t gap =
        mode == RowMode::One ? static_cast<std::size_t>(one_row_gap(rows.DescRow1.size(), lcd_length)) : 0;
    const std::size_t info_size =
        mode == RowMode::One
            ? gap + rows.CopyRow1.size()
            : shared.size() + rows.CopyRow1.size() + (rows.CopyRow2.empty() ? 0 : shared.size() + rows.CopyRow2.size());
    if (names_size > kLongLine) {
        write_long_names(names, rows, shared);
        make_room(2 + info_size + 2 + kBlock);
    } else {
        // The usual entry: room for both lines at once, then composed in place.
        make_room(names_size + 2 + info_size + 2 + kBlock);
    }
    Composer out{line_.get() + size_};
    if (names_size <= kLongLine)
        compose_names(out, names, rows, shared);
    out.line_end();
    if (mode == RowMode::One) {
        out.blanks(gap);
        out.row(rows.CopyRow1);
    } else {
        out.copy(shared);
        out.row(rows.CopyRow1);
        if (!rows.CopyRow2.empty()) {
            out.copy(shared);
            out.row(rows.CopyRow2);
        }
    }
    out.line_end();
    size_ = static_cast<std::size_t>(out.out - line_.get());
    hand_over_held();
}

// A names line with a great many names, handed over in pieces as it grows.
void ListWriter::write_long_names(const NameList& names, const EntryRowViews& rows, std::string_view shared)
{
    description_.assign(1, ',');
    description_.append(rows.DescRow1.pad, ' ').append(rows.DescRow1.text);
    if (!rows.DescRow2.empty())
        description_.append(shared).append(rows.DescRow2.pad, ' ').append(rows.DescRow2.text);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            put(",");
        put(names[i]);
        put(description_);
        if (size_ >= std::max(hold_, kLongLine) && i + 1 < names.size())
            hand_over();
    }
}

void ListWriter::write_default(std::string_view default_pre, std::string_view default_post)
{
    put("default,");
    put(default_pre);
    end_line();
    put(default_post);
    end_line();
    hand_over();
}

}  // namespace calvaro
