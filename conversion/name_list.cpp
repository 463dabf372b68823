#include "name_list.hpp"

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
    const std::size_t start = empty() ? 0 : ends_.back() + 1;
    char* const out = room_for(start + name.size());
    if (start > 0)
        out[start - 1] = ',';
    std::copy(name.begin(), name.end(), out + start);
    ends_.push_back(start + name.size());
}

void NameList::assign_upper(std::string_view text)
{
    // One pass, eight bytes at a time: each word is upper-cased into the block
    // and its commas noted as name ends. A text of eight bytes or more ends with
    // its last eight bytes, which may overlap those before; only the commas
    // not yet seen count there.
    ends_.clear();
    const std::size_t size = text.size();
    char* const out = room_for(size);
    // A comma right after the one before (or first of all) ends an empty name.
    std::size_t last_comma = static_cast<std::size_t>(-1);
    bool empty_name = false;
    const auto note_comma = [&](std::size_t at) {
        empty_name |= at == last_comma + 1;
        last_comma = at;
        ends_.push_back(at);
    };
    const auto take_word = [&](std::size_t at, int seen) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t upper = upper_ascii_word(word);
        std::memcpy(out + at, &upper, 8);
        for (std::uint64_t commas = without_first_bytes(bytes_equal_to(word, ','), seen); commas != 0;
             commas = without_first_marked_byte(commas))
            note_comma(at + static_cast<std::size_t>(first_marked_byte(commas)));
    };
    if (size >= 8) {
        std::size_t at = 0;
        for (; at + 8 <= size; at += 8)
            take_word(at, 0);
        if (at < size)
            take_word(size - 8, static_cast<int>(at - (size - 8)));
    } else {
        for (std::size_t at = 0; at < size; ++at) {
            out[at] = static_cast<char>(upper_ascii_word(static_cast<unsigned char>(text[at])));
            if (text[at] == ',')
                note_comma(at);
        }
    }
    if (!empty_name)
        return;
    // An empty name ends the list.
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1] + 1;
        if (ends_[i] == start) {
            ends_.resize(i);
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
