#include "conversion/history/archive/unpack_memory.hpp"

namespace calvaro {

namespace {

// The smallest dictionary a decoder makes, whatever the header says.
constexpr std::uint64_t kSmallestDictionary = 4096;

// The decoder's probability tables and state beside it are some 30 KiB
// whatever the properties say, so they are not counted: the limits are on what
// a header chooses, and a 64 MiB dictionary is allowed whole.
std::uint64_t decoder_memory(std::uint64_t dictionary)
{
    return dictionary < kSmallestDictionary ? kSmallestDictionary : dictionary;
}

}  // namespace

std::optional<std::uint64_t> lzma_unpack_memory(std::string_view properties)
{
    if (properties.size() < 5)
        return std::nullopt;
    const auto byte = [&properties](std::size_t at) { return static_cast<unsigned char>(properties[at]); };
    // 9 lc values, 5 lp values, 5 pb values.
    if (byte(0) >= 9 * 5 * 5)
        return std::nullopt;
    const std::uint64_t dictionary = std::uint64_t{byte(1)} | std::uint64_t{byte(2)} << 8 |
                                     std::uint64_t{byte(3)} << 16 | std::uint64_t{byte(4)} << 24;
    return decoder_memory(dictionary);
}

std::optional<std::uint64_t> lzma2_unpack_memory(unsigned char properties)
{
    if (properties > 40)
        return std::nullopt;
    // 40 stands for 4 GiB less one byte; below it, 2 or 3 times a power of two.
    const std::uint64_t dictionary =
        properties == 40 ? 0xFFFFFFFFu : (std::uint64_t{2} | (properties & 1u)) << (properties / 2 + 11);
    return decoder_memory(dictionary);
}

}  // namespace calvaro
