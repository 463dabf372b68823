#pragma once
// A quick first test of whether a set of texts may hold a text: one bit for
// each text's cheap hash (its length, its first and last eight bytes), so
// that the many texts of a history that have no edit, and the many games not
// in the list, are passed over without hashing them whole or looking through
// a table. "Maybe" is then asked of the set itself. Texts can only be added:
// one removed from the set stays a "maybe" here, which is only slower.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace calvaro {

// A hash of the whole text, eight bytes at a time: cheap for the short texts
// of a history, and good enough for a table of the user's own texts.
inline std::uint64_t whole_text_hash(std::string_view text)
{
    std::uint64_t h = 0x243F6A8885A308D3ull ^ (text.size() * 0x9E3779B97F4A7C15ull);
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, text.data() + at, 8);
        h = std::rotl((h ^ chunk) * 0xBF58476D1CE4E5B9ull, 31);
    }
    std::uint64_t last = 0;
    std::memcpy(&last, text.data() + at, text.size() - at);
    // Every bit of the text reaches the low bits, which pick a table's slot.
    h = (h ^ last) * 0x94D049BB133111EBull;
    h = (h ^ (h >> 32)) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

class QuickFilter {
public:
    // Makes room for about count texts, with few of the others taken for
    // them, and forgets every text added.
    void reset(std::size_t count)
    {
        const std::size_t bits = std::bit_ceil(std::max<std::size_t>(count * 32, 4096));
        shift_ = 64 - std::countr_zero(bits);
        words_.assign(bits / 64, 0);
    }

    void add(std::string_view text)
    {
        if (words_.empty())
            reset(64);
        const std::uint64_t at = slot(text);
        words_[at / 64] |= std::uint64_t{1} << (at % 64);
    }

    // False when the text was surely never added.
    bool may_hold(std::string_view text) const
    {
        if (words_.empty())
            return false;
        const std::uint64_t at = slot(text);
        return (words_[at / 64] >> (at % 64)) & 1;
    }

private:
    std::uint64_t slot(std::string_view text) const
    {
        std::uint64_t head = 0, tail = 0;
        const std::size_t n = text.size();
        if (n >= 8) {
            std::memcpy(&head, text.data(), 8);
            std::memcpy(&tail, text.data() + n - 8, 8);
        } else {
            std::memcpy(&head, text.data(), n);
        }
        std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
        h ^= h >> 29;
        return (h * 0xBF58476D1CE4E5B9ull) >> shift_;
    }

    std::vector<std::uint64_t> words_;
    int shift_ = 64;
};

}  // namespace calvaro
