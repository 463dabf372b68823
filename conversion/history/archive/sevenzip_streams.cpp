#include "conversion/history/archive/sevenzip_streams.hpp"

#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_source.hpp"

#include <algorithm>

namespace calvaro {

namespace {

// The property IDs that mark a header's records.
enum : unsigned char {
    kEnd = 0x00,
    kHeader = 0x01,
    kArchiveProperties = 0x02,
    kAdditionalStreamsInfo = 0x03,
    kMainStreamsInfo = 0x04,
    kFilesInfo = 0x05,
    kPackInfo = 0x06,
    kUnPackInfo = 0x07,
    kSubStreamsInfo = 0x08,
    kSize = 0x09,
    kCRC = 0x0A,
    kFolder = 0x0B,
    kCodersUnPackSize = 0x0C,
    kNumUnPackStream = 0x0D,
};

// A folder has at most 4 coders (BCJ2 and the three that feed it), and a
// coder at most a few streams: more is no archive that 7-Zip writes.
constexpr std::uint64_t kMostCoders = 4;
constexpr std::uint64_t kMostCoderStreams = 8;
// A file's data is in one folder, which reads at most 4 packed streams.
constexpr std::uint64_t kMostPackedStreams = 4 * kMostArchiveMembers;

[[noreturn]] void damaged()
{
    throw ArchiveFault(kDamagedHeader);
}

// The bytes of a header, read from the front; a read past their end is a
// damaged header.
class HeaderBytes {
public:
    explicit HeaderBytes(std::string_view bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }

    unsigned char byte()
    {
        if (left() == 0)
            damaged();
        return static_cast<unsigned char>(bytes_[at_++]);
    }

    void expect(unsigned char id)
    {
        if (byte() != id)
            damaged();
    }

    std::string_view take(std::uint64_t size)
    {
        if (size > left())
            damaged();
        const std::string_view taken = bytes_.substr(at_, static_cast<std::size_t>(size));
        at_ += taken.size();
        return taken;
    }

    // 7-Zip's number: the high bits of the first byte tell how many bytes
    // follow, little-endian; its remaining bits are the number's top.
    std::uint64_t number()
    {
        const unsigned char first = byte();
        std::uint64_t value = 0;
        unsigned char mask = 0x80;
        for (int i = 0; i < 8; ++i, mask >>= 1) {
            if ((first & mask) == 0)
                return value | std::uint64_t{first & (mask - 1u)} << (8 * i);
            value |= std::uint64_t{byte()} << (8 * i);
        }
        return value;
    }

    // A number that counts things each written in at least one more byte, so
    // that it cannot be more than the bytes left.
    std::uint64_t count()
    {
        const std::uint64_t n = number();
        if (n > left())
            damaged();
        return n;
    }

    // Digests for count things: whether each is given, then the CRCs given.
    std::vector<std::optional<std::uint32_t>> digests(std::uint64_t count)
    {
        if (count > 8 * left() + 8)
            damaged();
        std::vector<bool> given(static_cast<std::size_t>(count), true);
        if (byte() == 0) {
            unsigned char bits = 0;
            for (std::size_t i = 0; i < given.size(); ++i) {
                if (i % 8 == 0)
                    bits = byte();
                given[i] = (bits & (0x80u >> (i % 8))) != 0;
            }
        }
        std::vector<std::optional<std::uint32_t>> crcs(given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (!given[i])
                continue;
            const std::string_view b = take(4);
            crcs[i] = std::uint32_t{static_cast<unsigned char>(b[0])} |
                      std::uint32_t{static_cast<unsigned char>(b[1])} << 8 |
                      std::uint32_t{static_cast<unsigned char>(b[2])} << 16 |
                      std::uint32_t{static_cast<unsigned char>(b[3])} << 24;
        }
        return crcs;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void read_pack_info(HeaderBytes& in, SevenZipStreams& streams)
{
    streams.pack_position = in.number();
    const std::uint64_t count = in.number();
    if (count > kMostPackedStreams)
        throw ArchiveFault(kTooManyMembers);
    if (count == 0 || count > in.left())
        damaged();
    // The sizes are needed to find the streams.
    in.expect(kSize);
    streams.pack_sizes.resize(static_cast<std::size_t>(count));
    for (std::uint64_t& size : streams.pack_sizes)
        size = in.number();
    if (const unsigned char id = in.byte(); id != kEnd) {
        if (id != kCRC)
            damaged();
        in.digests(count);
        in.expect(kEnd);
    }
}

SevenZipFolder read_folder(HeaderBytes& in)
{
    SevenZipFolder folder;
    const std::uint64_t coders = in.number();
    if (coders == 0 || coders > kMostCoders)
        damaged();
    std::uint64_t in_total = 0;
    std::uint64_t out_total = 0;
    for (std::uint64_t i = 0; i < coders; ++i) {
        // The ID's size, whether it has more streams than one in and one out,
        // and whether properties follow; the top bit is never set.
        const unsigned char flags = in.byte();
        if ((flags & 0x80) != 0 || (flags & 0x0F) > 8)
            damaged();
        SevenZipCoder coder;
        for (const char b : in.take(flags & 0x0Fu))
            coder.method = coder.method << 8 | static_cast<unsigned char>(b);
        if ((flags & 0x10) != 0) {
            coder.in_streams = in.number();
            coder.out_streams = in.number();
            if (coder.in_streams > kMostCoderStreams || coder.out_streams > kMostCoderStreams)
                damaged();
        }
        if ((flags & 0x20) != 0)
            coder.properties = in.take(in.number());
        in_total += coder.in_streams;
        out_total += coder.out_streams;
        folder.coders.push_back(coder);
    }
    if (out_total == 0 || in_total + 1 < out_total)
        damaged();
    for (std::uint64_t i = 0; i + 1 < out_total; ++i) {
        SevenZipBindPair pair;
        pair.in_index = in.number();
        pair.out_index = in.number();
        if (pair.in_index >= in_total || pair.out_index >= out_total)
            damaged();
        folder.bind_pairs.push_back(pair);
    }
    folder.packed_streams = in_total - folder.bind_pairs.size();
    if (folder.packed_streams > 1)
        for (std::uint64_t i = 0; i < folder.packed_streams; ++i)
            if (in.number() >= in_total)
                damaged();
    folder.unpacked_sizes.resize(static_cast<std::size_t>(out_total));
    return folder;
}

void read_coders_info(HeaderBytes& in, SevenZipStreams& streams)
{
    in.expect(kFolder);
    const std::uint64_t count = in.number();
    if (count > kMostArchiveMembers)
        throw ArchiveFault(kTooManyMembers);
    if (count > in.left())
        damaged();
    // Folders described elsewhere (in a stream of their own) 7-Zip never writes.
    if (in.byte() != 0)
        damaged();
    std::uint64_t packed = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        streams.folders.push_back(read_folder(in));
        streams.folders.back().first_packed = packed;
        packed += streams.folders.back().packed_streams;
        if (packed > streams.pack_sizes.size())
            damaged();
    }
    in.expect(kCodersUnPackSize);
    for (SevenZipFolder& folder : streams.folders)
        for (std::uint64_t& size : folder.unpacked_sizes)
            size = in.number();
    if (const unsigned char id = in.byte(); id != kEnd) {
        if (id != kCRC)
            damaged();
        const auto crcs = in.digests(count);
        for (std::size_t i = 0; i < crcs.size(); ++i)
            streams.folders[i].crc = crcs[i];
        in.expect(kEnd);
    }
}

// How the folders' data splits into files; only checked, and counted.
void read_substreams(HeaderBytes& in, const SevenZipStreams& streams)
{
    std::vector<std::uint64_t> files(streams.folders.size(), 1);
    unsigned char id = in.byte();
    if (id == kNumUnPackStream) {
        std::uint64_t total = 0;
        for (std::uint64_t& n : files) {
            n = in.number();
            if (n > kMostArchiveMembers || (total += n) > kMostArchiveMembers)
                throw ArchiveFault(kTooManyMembers);
        }
        id = in.byte();
    }
    if (id == kSize) {
        for (const std::uint64_t n : files)
            for (std::uint64_t i = 1; i < n; ++i)
                in.number();
        id = in.byte();
    }
    if (id == kCRC) {
        std::uint64_t digests = 0;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i] != 1 || !streams.folders[i].crc)
                digests += files[i];
        in.digests(digests);
        id = in.byte();
    }
    if (id != kEnd)
        damaged();
}

SevenZipStreams read_streams(HeaderBytes& in)
{
    SevenZipStreams streams;
    unsigned char id = in.byte();
    if (id == kPackInfo) {
        read_pack_info(in, streams);
        id = in.byte();
    }
    if (id == kUnPackInfo) {
        read_coders_info(in, streams);
        id = in.byte();
    }
    if (id == kSubStreamsInfo) {
        read_substreams(in, streams);
        id = in.byte();
    }
    if (id != kEnd)
        damaged();
    return streams;
}

}  // namespace

std::uint64_t SevenZipFolder::unpacked_size() const
{
    for (std::size_t n = unpacked_sizes.size(); n-- > 0;) {
        const bool bound = std::any_of(bind_pairs.begin(), bind_pairs.end(),
                                       [n](const SevenZipBindPair& pair) { return pair.out_index == n; });
        if (!bound)
            return unpacked_sizes[n];
    }
    return 0;
}

SevenZipStreams read_sevenzip_streams(std::string_view bytes)
{
    HeaderBytes in(bytes);
    return read_streams(in);
}

SevenZipHeader read_sevenzip_header(std::string_view bytes)
{
    HeaderBytes in(bytes);
    SevenZipHeader header;
    in.expect(kHeader);
    unsigned char id = in.byte();
    if (id == kArchiveProperties) {
        while (in.byte() != 0)
            in.take(in.number());
        id = in.byte();
    }
    if (id == kMainStreamsInfo) {
        header.streams = read_streams(in);
        id = in.byte();
    }
    if (id == kEnd)
        return header;
    if (id != kFilesInfo)
        damaged();
    header.files = in.number();
    if (header.files > kMostArchiveMembers)
        throw ArchiveFault(kTooManyMembers);
    return header;
}

}  // namespace calvaro
