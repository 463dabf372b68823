#include "conversion/history/name_list.hpp"

#include "conversion/history/byte_block.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace calvaro {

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
    upper_ascii_copy(in, out, size, note_end);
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
