#pragma once
// Small text helpers. Texts are bytes; positions count from 1, lengths count bytes.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace calvaro {

// Upper-cases the letters a to z only; every other byte stays as it is.
void upper_ascii(std::string& text);

// True when a and b are the same, a to z and A to Z taken as one; any other
// character only equals itself.
template <class Char>
bool equal_ignoring_ascii_case(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    const auto lower = [](Char c) {
        return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
    };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&lower](Char x, Char y) { return lower(x) == lower(y); });
}

// The same among eight bytes at once; every other byte, those of 128 and more
// too, stays as it is.
inline std::uint64_t upper_ascii_word(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const std::uint64_t low = word & ~kHighBits;                  // each byte's low seven bits, so no sum carries over
    const std::uint64_t from_a = low + kOnes * (0x80 - 'a');      // high bit set from 'a' on
    const std::uint64_t past_z = low + kOnes * (0x80 - 'z' - 1);  // high bit set past 'z'
    const std::uint64_t lower = from_a & ~past_z & ~word & kHighBits;
    return word ^ (lower >> 2);  // 0x80 >> 2 is the case bit, 0x20
}

// The high bit of each byte among eight that equals byte, the others clear.
inline std::uint64_t bytes_equal_to(std::uint64_t word, char byte)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t differ = word ^ (kOnes * static_cast<unsigned char>(byte));  // 0 where equal
    // A byte's high bit ends up set when the byte is not 0; no sum carries over.
    return ~(((differ & kLowBits) + kLowBits) | differ | kLowBits);
}

// True when no byte is 128 or more: such text reads the same in every encoding.
inline bool is_ascii(std::string_view bytes)
{
    // Eight bytes at a time: their high bits are gathered, then tested once. A
    // text of eight bytes or more ends with its last eight bytes, which may
    // overlap those before.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const auto word_at = [&bytes](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        return word;
    };
    std::uint64_t high = 0;
    if (bytes.size() < 8) {
        for (const char c : bytes)
            high |= static_cast<unsigned char>(c);
    } else {
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
            high |= word_at(at);
        high |= word_at(bytes.size() - 8);
    }
    return (high & kHighBits) == 0;
}

// The characters that end a path's folder part on this platform.
std::string_view path_separators();
// The text up to and including the last separator (empty when there is none).
std::string folder_part(std::string_view path);
// The text after the last separator.
std::string file_name_part(std::string_view path);

}  // namespace calvaro
