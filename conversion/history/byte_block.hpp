#pragma once
// Sixteen bytes looked at together: the hot paths find line ends, commas and
// bytes of 128 or more, and upper-case names, a block at a time. SSE2 where the
// target has it (every x86-64 compiler), two 64-bit words elsewhere; both give
// the same results. Below the blocks, the same tests on eight bytes in one
// 64-bit word, which the portable blocks and the short texts use.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define CALVARO_BYTE_BLOCK_SSE2 1
#include <emmintrin.h>
#endif

namespace calvaro {

// Eight bytes in a word: a one in each byte, and each byte's high bit.
inline constexpr std::uint64_t kByteOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The letters a to z among eight bytes upper-cased; every other byte, those of
// 128 and more too, stays as it is.
inline std::uint64_t upper_ascii_word(std::uint64_t word)
{
    const std::uint64_t low = word & ~kHighBits;                  // each byte's low seven bits, so no sum carries over
    const std::uint64_t from_a = low + kByteOnes * (0x80 - 'a');  // high bit set from 'a' on
    const std::uint64_t past_z = low + kByteOnes * (0x80 - 'z' - 1);  // high bit set past 'z'
    const std::uint64_t lower = from_a & ~past_z & ~word & kHighBits;
    return word ^ (lower >> 2);  // 0x80 >> 2 is the case bit, 0x20
}

// The high bit of each byte among eight that equals byte, the others clear.
inline std::uint64_t bytes_equal_to(std::uint64_t word, char byte)
{
    constexpr std::uint64_t kLowBits = ~kHighBits;
    const std::uint64_t differ = word ^ (kByteOnes * static_cast<unsigned char>(byte));  // 0 where equal
    // A byte's high bit ends up set when the byte is not 0; no sum carries over.
    return ~(((differ & kLowBits) + kLowBits) | differ | kLowBits);
}

// The eight bytes at at, as one word.
inline std::uint64_t word_at(const char* bytes, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + at, 8);
    return word;
}

// True when no byte is 128 or more: such text reads the same in every encoding.
inline bool is_ascii(std::string_view bytes)
{
    // Eight bytes at a time: their high bits are gathered, then tested once. A
    // text of eight bytes or more ends with its last eight bytes, which may
    // overlap those before.
    std::uint64_t high = 0;
    if (bytes.size() < 8) {
        for (const char c : bytes)
            high |= static_cast<unsigned char>(c);
    } else {
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
            high |= word_at(bytes.data(), at);
        high |= word_at(bytes.data(), bytes.size() - 8);
    }
    return (high & kHighBits) == 0;
}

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

// Upper-cases size bytes from in into out (which may be in itself) a block at a
// time, and hands each comma's place to note_comma in order. A text of a block
// or more ends with its last block, which may overlap those before: upper-casing
// twice changes nothing, and only the commas not yet seen count there.
template <class Block, class NoteComma>
void upper_ascii_blocks(const char* in, char* out, std::size_t size, NoteComma&& note_comma)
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

// The same for a text of any size: sixteen bytes at a time, eight for a text
// shorter than sixteen, one by one for one shorter than eight.
template <class NoteComma>
void upper_ascii_copy(const char* in, char* out, std::size_t size, NoteComma&& note_comma)
{
    if (size >= ByteBlock::kSize) {
        upper_ascii_blocks<ByteBlock>(in, out, size, note_comma);
    } else if (size >= HalfBlock::kSize) {
        upper_ascii_blocks<HalfBlock>(in, out, size, note_comma);
    } else {
        for (std::size_t at = 0; at < size; ++at) {
            out[at] = static_cast<char>(upper_ascii_word(static_cast<unsigned char>(in[at])));
            if (in[at] == ',')
                note_comma(at);
        }
    }
}

// Upper-cases the letters a to z only; every other byte stays as it is.
inline void upper_ascii(std::string& text)
{
    upper_ascii_copy(
        text.data(), text.data(), text.size(), [](std::size_t) {});
}

}  // namespace calvaro
