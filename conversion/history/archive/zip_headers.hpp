#pragma once
// What a .zip archive's own headers tell before libarchive reads it: how many
// members its central directory holds, and whether the member about to be
// unpacked can be unpacked within the limits of archive_limits.hpp. libarchive
// 3.6.2 has no memory limit and tells neither a member's method nor its
// properties, so an archive that claims much is refused here first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calvaro {

class InputFile;

// What a .zip archive's central directory tells of its members.
struct ZipDirectory {
    std::uint64_t members = 0;
    // A symbolic link packed with LZMA: libarchive unpacks a link's target
    // while it lists the members, before any member is checked, with the
    // dictionary that the link's data claims.
    bool lzma_link = false;
};

// The members of a .zip archive in a seekable file, counted in its central
// directory as libarchive's seekable reader finds it: the end record in the
// file's last 16 KiB (or the ZIP64 record it points to), then the entries from
// the first directory signature on. Nothing when that reader finds no central
// directory, and reads the archive as a stream. A count that the end record
// claims above most is given as it is; else the entries are counted up to
// most + 1. The file is left where it was.
std::optional<ZipDirectory> zip_directory(InputFile& file, std::uint64_t most);

// Why a .zip whose directory holds a symbolic link packed with LZMA is refused.
inline constexpr const char* kLzmaLink =
    "it holds a symbolic link packed with LZMA, which a history archive never does";

// The bytes at the start of a member's data that hold its properties: for
// LZMA two bytes of version, two of the properties' size, then the five bytes
// of properties; for PPMd the first two.
inline constexpr std::size_t kZipPropertyBytes = 9;

// Up to size bytes of a seekable file from offset at on; the file is left
// where it was.
std::string bytes_at(InputFile& file, std::int64_t at, std::size_t size);

// Why the member that libarchive stands at cannot be unpacked, or nothing when
// it can. format_name is libarchive's name of the archive's form once it has
// read the member's local header ("ZIP 2.0 (lzma)"), which names the method it
// will unpack with. first_bytes are the first kZipPropertyBytes bytes of the
// member's data, or nothing when they cannot be read before libarchive does
// (from a pipe). Stored, deflated and bzip2 members need little memory; an LZMA
// or PPMd member is refused when its properties ask more than
// kMostUnpackMemory, and from a pipe, where they cannot be checked; every
// other method is refused.
std::optional<std::string> zip_member_refusal(std::string_view format_name,
                                              const std::optional<std::string>& first_bytes);

}  // namespace calvaro
