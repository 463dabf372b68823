#pragma once
// What a fuzz target reads or mends in an archive's bytes, by the layout of
// its headers, without a reader of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <zlib.h>

namespace calvaro::fuzz {

// The name of a .zip's first member, as its first local header gives it.
inline std::optional<std::string> first_zip_member(std::string_view archive)
{
    if (archive.size() < 30 || !archive.starts_with("PK\3\4"))
        return std::nullopt;
    const std::size_t length = static_cast<unsigned char>(archive[26]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(archive[27])) << 8;
    if (archive.size() < 30 + length)
        return std::nullopt;
    return std::string(archive.substr(30, length));
}

// Makes a .7z's start header agree with the rest: the CRC of the header that
// it points to, then its own. libarchive checks both before it reads a header,
// so that without this almost every change the fuzzer makes to a header would
// end at the check, and never reach what the header describes (the coders
// and their properties, the members).
inline void mend_sevenzip_crcs(std::string& archive)
{
    constexpr std::size_t kStartHeader = 32;
    if (archive.size() < kStartHeader)
        return;
    const auto number = [&](std::size_t at) {
        std::uint64_t n = 0;
        for (std::size_t i = 8; i-- > 0;)
            n = n << 8 | static_cast<unsigned char>(archive[at + i]);
        return n;
    };
    const auto crc_of = [&](std::size_t at, std::size_t size) {
        return static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(archive.data() + at), static_cast<uInt>(size)));
    };
    const auto put_crc = [&](std::size_t at, std::uint32_t crc) {
        for (std::size_t i = 0; i < 4; ++i)
            archive[at + i] = static_cast<char>(crc >> (8 * i));
    };
    const std::uint64_t offset = number(12);
    const std::uint64_t size = number(20);
    const std::uint64_t room = archive.size() - kStartHeader;
    if (offset <= room && size <= room - offset)
        put_crc(28, crc_of(kStartHeader + offset, size));
    put_crc(8, crc_of(12, 20));
}

}  // namespace calvaro::fuzz
