#pragma once
// The records of a .7z archive's header that tell how its data is packed: the
// packed streams, the folders and their coders, and how many files there are.
// They are read from bytes that come from the archive, so every count and size
// is checked against what is left of the bytes, or against the limits of a
// history archive, before anything is kept for it; what does not fit is
// refused with an ArchiveFault that says why.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace calvaro {

// Why a .7z header is refused: its bytes do not make a header.
inline constexpr const char* kDamagedHeader = "its header is damaged";

// One coder of a folder: its method's ID and its properties, which point into
// the header's bytes.
struct SevenZipCoder {
    std::uint64_t method = 0;
    std::string_view properties;
    std::uint64_t in_streams = 1;
    std::uint64_t out_streams = 1;
};

struct SevenZipBindPair {
    std::uint64_t in_index = 0;
    std::uint64_t out_index = 0;
};

// A folder: coders that unpack one or more packed streams into one stream.
struct SevenZipFolder {
    std::vector<SevenZipCoder> coders;
    std::vector<SevenZipBindPair> bind_pairs;
    std::uint64_t packed_streams = 0;           // how many packed streams it reads
    std::uint64_t first_packed = 0;             // the index of its first packed stream
    std::vector<std::uint64_t> unpacked_sizes;  // one for each coder's out stream
    std::optional<std::uint32_t> crc;           // of what it unpacks to

    // The size of what the folder unpacks to: its out stream that no coder reads.
    std::uint64_t unpacked_size() const;
};

// A StreamsInfo record: where the packed streams lie, and the folders.
struct SevenZipStreams {
    std::uint64_t pack_position = 0;  // of the first packed stream, after the signature header
    std::vector<std::uint64_t> pack_sizes;
    std::vector<SevenZipFolder> folders;
};

// What the header of an archive says that matters before it is unpacked.
struct SevenZipHeader {
    SevenZipStreams streams;  // of the files' data
    std::uint64_t files = 0;
};

// Reads a StreamsInfo record that stands alone (the plain record that tells
// where an encoded header lies, after its kEncodedHeader byte), to its end.
SevenZipStreams read_sevenzip_streams(std::string_view bytes);

// Reads a plain header (from its kHeader byte) to the number of files it
// holds; refuses one with more files than a history archive holds.
SevenZipHeader read_sevenzip_header(std::string_view bytes);

}  // namespace calvaro
