#include "conversion/history/name_list.hpp"

#include "base/text.hpp"
#include "conversion/history/byte_block.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace calvaro {

namespace {

// Upper-cases size bytes from in into out a block at a time, and hands each
// comma's place to note_comma in order. A text of a block or more ends with its
// last block, which may overlap those before; only the commas not yet seen count
// there.
template <class Block, class NoteComma>
void upper_case_blocks(const char* in, char* out, std::size_t size, NoteComma&& note_comma)
{
    const auto take = [&](std::size_t at, ByteMask seen) {
        const Block block = Block::load(in + at);
        block.upper_ascii().store(out + at);
        for (ByteMask commas = block.equal_to(',') & ~seen; commas != 0; commas &= commas - 1)
            note_comma(at + static_cast<std::size_t>(first_in_mask(commas)));
    };
    std::size_t at = 0;
    for (; at + Block::kSize <= size; at += Block::kSize)
        take(at, 0);
    if (at < size) {
        const std::size_t last = size - Block::kSize;
        take(last, first_bytes(static_cast<int>(at - last)));
    }
}

}  // namespace

NameList::NameList(std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
        push_back(name);
}

NameList::NameList(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        push_back(name);
}

char* NameList::room_for(std::size_t size)
{
    if (joined_.size() < size + kReadableAfter)
        joined_.resize(size + kReadableAfter);
    return joined_.data();
}

void NameList::push_back(std::string_view name)
{
    const std::size_t start = empty() ? 0 : ends_[count_ - 1] + 1;
    char* const out = room_for(start + name.size());
    if (start > 0)
        out[start - 1] = ',';
    std::copy(name.begin(), name.end(), out + start);
    if (ends_.size() == count_)
        ends_.push_back(0);
    ends_[count_++] = start + name.size();
}

void NameList::assign_upper(std::string_view text)
{
    // One pass, sixteen or eight bytes at a time: each block is upper-cased into
    // the names and its commas noted as name ends.
    const std::size_t size = text.size();
    const char* const in = text.data();
    char* const out = room_for(size);
    // The table of ends grows with the names (not with the line), and is held
    // in locals while it is filled.
    std::size_t* ends = ends_.data();
    std::size_t room = ends_.size();
    std::size_t count = 0;
    // A comma where the name would start (right after the one before, or first
    // of all) ends an empty name.
    bool empty_name = false;
    std::size_t start = 0;
    const auto note_end = [&](std::size_t end) {
        empty_name |= end == start;
        start = end + 1;
        if (count == room) {
            ends_.resize(std::max<std::size_t>(16, 2 * room));
            ends = ends_.data();
            room = ends_.size();
        }
        ends[count++] = end;
    };
    if (size >= ByteBlock::kSize) {
        upper_case_blocks<ByteBlock>(in, out, size, note_end);
    } else if (size >= HalfBlock::kSize) {
        upper_case_blocks<HalfBlock>(in, out, size, note_end);
    } else {
        for (std::size_t at = 0; at < size; ++at) {
            out[at] = static_cast<char>(upper_ascii_word(static_cast<unsigned char>(in[at])));
            if (in[at] == ',')
                note_end(at);
        }
    }
    count_ = count;
    if (!empty_name)
        return;
    // An empty name ends the list.
    for (std::size_t i = 0; i < count_; ++i) {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1] + 1;
        if (ends_[i] == start) {
            count_ = i;
            break;
        }
    }
}

std::vector<std::string> NameList::strings() const
{
    std::vector<std::string> names;
    names.reserve(size());
    for (const std::string_view name : *this)
        names.emplace_back(name);
    return names;
}

}  // namespace calvaro
