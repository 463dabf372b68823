#pragma once
// .zip archives made byte by byte for the tests: members packed with any
// method number and any data (the properties an LZMA or PPMd member claims),
// as many stored empty members as wanted, an end record that claims another
// count, or no central directory at all. Written straight to a file, so that
// a million members cost the test little memory.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calvaro::test {

struct ZipMember {
    std::string name;
    std::uint16_t method = 0;  // 0 stored, 8 deflate, 14 LZMA, 98 PPMd...
    std::string data;          // the member's bytes as they stand in the archive
    // A Unix file mode (0120777 for a symbolic link), given as made on Unix;
    // when 0, the member is a regular file made on MS-DOS.
    std::uint32_t unix_mode = 0;
};

struct ZipLayout {
    // Empty stored members ("empty0000001.txt"...) written after the members given.
    std::uint64_t empty_members = 0;
    // The count the end record claims; the true count when not given.
    std::optional<std::uint64_t> claimed;
    // Without it, the archive is local headers and data alone.
    bool central_directory = true;
};

// Writes the archive; ZIP64 end records are added when the count needs them.
void write_zip(const std::string& path, const std::vector<ZipMember>& members, const ZipLayout& layout = {});

// The data of an LZMA member whose five property bytes are lc/lp/pb 3/0/2 and
// the dictionary size given, followed by a few bytes that no decoder reaches.
std::string lzma_member_data(std::uint32_t dictionary);

// The data of a PPMd member whose first two bytes claim a model of that many
// megabytes (1 to 256), order 6 and restore method 0.
std::string ppmd_member_data(unsigned megabytes);

// Writes bytes over the data of the archive's first member, the one whose
// local header starts the file, from offset at in its data on: the properties
// that 7-Zip wrote, say. The CRC covers only the unpacked bytes.
void patch_first_member(const std::string& path, std::size_t at, const std::string& bytes);

}  // namespace calvaro::test
