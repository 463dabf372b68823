#pragma once
// The memory that an LZMA or LZMA2 decoder's properties choose, its dictionary,
// worked out from an archive's headers before any decoder is made, so that an
// archive claiming a huge dictionary is refused rather than unpacked.

#include <cstdint>
#include <optional>
#include <string_view>

namespace calvaro {

// LZMA's five property bytes: lc, lp and pb in one byte, then the dictionary
// size, little-endian. Nothing when they are not valid properties.
std::optional<std::uint64_t> lzma_unpack_memory(std::string_view properties);

// LZMA2's one property byte, which codes the dictionary size. Nothing when it
// is not a valid size (above 40).
std::optional<std::uint64_t> lzma2_unpack_memory(unsigned char properties);

}  // namespace calvaro
