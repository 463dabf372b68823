#include "name_list.hpp"

#include "byte_block.hpp"
#include "text.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace calvaro {

namespace {

// The mask without the bits of the first count bytes, in memory order.
std::uint64_t without_first_bytes(std::uint64_t mask, int count)
{
    if (count == 0)
        return mask;
    if constexpr (std::endian::native == std::endian::little)
        return mask & (~std::uint64_t{0} << (8 * count));
    else
        return mask & (~std::uint64_t{0} >> (8 * count));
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
    // the names and its commas noted as name ends. A text as long as a block or
    // longer ends with its last block, which may overlap those before; only the
    // commas not yet seen count there.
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
    const auto note_commas = [&](std::size_t at, std::uint64_t commas) {
        for (; commas != 0; commas = without_first_marked_byte(commas))
            note_end(at + static_cast<std::size_t>(first_marked_byte(commas)));
    };
    if (size >= ByteBlock::kSize) {
        std::size_t at = 0;
        const auto note_comma_bits = [&](std::size_t from, ByteMask commas) {
            for (; commas != 0; commas &= commas - 1)
                note_end(from + static_cast<std::size_t>(first_in_mask(commas)));
        };
        for (; at + ByteBlock::kSize <= size; at += ByteBlock::kSize) {
            const ByteBlock block = ByteBlock::load(in + at);
            block.upper_ascii().store(out + at);
            note_comma_bits(at, block.equal_to(','));
        }
        if (at < size) {
            const std::size_t last = size - ByteBlock::kSize;
            const ByteBlock block = ByteBlock::load(in + last);
            block.upper_ascii().store(out + last);
            note_comma_bits(last, block.equal_to(',') & ~first_bytes(static_cast<int>(at - last)));
        }
    } else if (size >= 8) {
        std::size_t at = 0;
        std::uint64_t word = 0;
        for (; at + 8 <= size; at += 8) {
            std::memcpy(&word, in + at, 8);
            const std::uint64_t upper = upper_ascii_word(word);
            std::memcpy(out + at, &upper, 8);
            note_commas(at, bytes_equal_to(word, ','));
        }
        if (at < size) {
            const std::size_t last = size - 8;
            std::memcpy(&word, in + last, 8);
            const std::uint64_t upper = upper_ascii_word(word);
            std::memcpy(out + last, &upper, 8);
            note_commas(last, without_first_bytes(bytes_equal_to(word, ','), static_cast<int>(at - last)));
        }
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
