#pragma once
// Sixteen bytes looked at together: the hot paths find line ends, commas and
// bytes of 128 or more, and upper-case names, a block at a time. SSE2 where the
// target has it (every x86-64 compiler), two 64-bit words elsewhere; both give
// the same results.

#include "base/text.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define CALVARO_BYTE_BLOCK_SSE2 1
#include <emmintrin.h>
#endif

namespace calvaro {

// Bit i stands for byte i of a block, in memory order.
using ByteMask = std::uint32_t;

inline int first_in_mask(ByteMask mask)
{
    return std::countr_zero(mask);
}

// The bits of the bytes before the first count ones (count below 32).
inline ByteMask first_bytes(int count)
{
    return (ByteMask{1} << count) - 1;
}

// The portable form: a block of Words 64-bit words.
template <std::size_t Words>
class WordsBlock {
public:
    static constexpr std::size_t kSize = 8 * Words;

    static WordsBlock load(const char* bytes)
    {
        WordsBlock block;
        std::memcpy(block.w_, bytes, kSize);
        return block;
    }
    void store(char* to) const { std::memcpy(to, w_, kSize); }
    ByteMask equal_to(char byte) const
    {
        ByteMask mask = 0;
        for (std::size_t i = 0; i < Words; ++i)
            mask |= gathered(bytes_equal_to(w_[i], byte)) << (8 * i);
        return mask;
    }
    // The bytes of 128 or more.
    ByteMask high() const
    {
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        ByteMask mask = 0;
        for (std::size_t i = 0; i < Words; ++i)
            mask |= gathered(w_[i] & kHighBits) << (8 * i);
        return mask;
    }
    // The letters a to z upper-cased; every other byte stays as it is.
    WordsBlock upper_ascii() const
    {
        WordsBlock block;
        for (std::size_t i = 0; i < Words; ++i)
            block.w_[i] = upper_ascii_word(w_[i]);
        return block;
    }

private:
    WordsBlock() = default;
    // The high bits of a word's eight bytes as eight bits, in memory order.
    static ByteMask gathered(std::uint64_t high_bits)
    {
        if constexpr (std::endian::native == std::endian::little) {
            return static_cast<ByteMask>(((high_bits >> 7) * 0x0102040810204080u) >> 56);
        } else {
            ByteMask mask = 0;
            for (int i = 0; i < 8; ++i)
                mask |= static_cast<ByteMask>((high_bits >> (63 - 8 * i)) & 1) << i;
            return mask;
        }
    }
    std::uint64_t w_[Words];
};

using WordBlock = WordsBlock<2>;
// Eight bytes: for texts shorter than a block.
using HalfBlock = WordsBlock<1>;

#if defined(CALVARO_BYTE_BLOCK_SSE2)
// The same with SSE2.
class SseBlock {
public:
    static constexpr std::size_t kSize = 16;

    static SseBlock load(const char* bytes)
    {
        return SseBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
    }
    void store(char* to) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v_); }
    ByteMask equal_to(char byte) const
    {
        return static_cast<ByteMask>(_mm_movemask_epi8(_mm_cmpeq_epi8(v_, _mm_set1_epi8(byte))));
    }
    ByteMask high() const { return static_cast<ByteMask>(_mm_movemask_epi8(v_)); }
    // Bytes of 128 or more compare as negative, below 'a'.
    SseBlock upper_ascii() const
    {
        const __m128i lower =
            _mm_and_si128(_mm_cmpgt_epi8(v_, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(v_, _mm_set1_epi8('z' + 1)));
        return SseBlock(_mm_xor_si128(v_, _mm_and_si128(lower, _mm_set1_epi8(0x20))));
    }

private:
    explicit SseBlock(__m128i v) : v_(v) {}
    __m128i v_;
};

using ByteBlock = SseBlock;
#else
using ByteBlock = WordBlock;
#endif

}  // namespace calvaro
