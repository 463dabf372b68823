/*
 * Builds .7z archive bytes record by record: streams_info and files_info write the header's
 * property records with 7-Zip's variable-length numbers, liblzma supplies the packed data and the
 * CRCs, and sevenzip_archive joins the signature header, the packed body and the next header. An
 * encoded header is itself packed and placed right after the folder's packed stream, so the plain
 * record that describes it points at position body.size(). with_crcs and with_start_crc recompute
 * the two CRCs after a test edits bytes, the next header's first, because the start header's CRC
 * covers the next header's CRC.
 */
#include "support/hostile_7z.hpp"

#include <lzma.h>

#include <stdexcept>

namespace calvaro::test {

namespace {

// The property IDs that mark a header's records.
constexpr char kEnd = 0x00;
constexpr char kHeader = 0x01;
constexpr char kMainStreamsInfo = 0x04;
constexpr char kFilesInfo = 0x05;
constexpr char kPackInfo = 0x06;
constexpr char kUnPackInfo = 0x07;
constexpr char kSubStreamsInfo = 0x08;
constexpr char kSize = 0x09;
constexpr char kCRC = 0x0A;
constexpr char kFolder = 0x0B;
constexpr char kCodersUnPackSize = 0x0C;
constexpr char kEmptyStream = 0x0E;
constexpr char kEmptyFile = 0x0F;
constexpr char kName = 0x11;
constexpr char kEncodedHeader = 0x17;

// Keeps the low size bytes of value, least significant first, and drops the bits above them:
// (0x1234, 1) gives the single byte 0x34.
std::string little_endian(std::uint64_t value, int size)
{
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// liblzma's CRC-32, started from 0, as the archive's CRC fields hold it.
std::uint32_t crc_of(const std::string& bytes)
{
    return lzma_crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
}

// 7-Zip's number: a first byte whose high bits count the bytes that follow.
std::string number(std::uint64_t value)
{
    // Picks the fewest extra bytes whose range of 7 bits per byte holds value; the first byte
    // carries that many one-bits on top and, below them, the value's bits above the extra bytes.
    // For 300: extra 0 fails (300 is at least 128), extra 1 fits (below 16384), top is 1 and marks
    // is 0x80, giving the bytes 0x81 0x2C.
    for (int extra = 0; extra < 8; ++extra) {
        if (value < (std::uint64_t{1} << (7 * (extra + 1)))) {
            const auto top = static_cast<unsigned>(value >> (8 * extra));
            const unsigned marks = (0xFF00u >> extra) & 0xFFu;
            return static_cast<char>(marks | top) + little_endian(value, extra);
        }
    }
    // Values from 2^56 up take the 0xFF mark and all eight bytes.
    return '\xFF' + little_endian(value, 8);
}

// A StreamsInfo record of one packed stream at position and one folder.
std::string streams_info(std::uint64_t position, const SevenZipFolderBytes& folder, bool substreams)
{
    // The pack position, a count of one packed stream and that stream's size, closed by kEnd.
    std::string info{kPackInfo};
    info += number(position) + number(1) + kSize + number(folder.packed.size()) + kEnd;
    info += std::string{kUnPackInfo, kFolder} + number(1) + '\0';
    info += number(folder.coders.size());
    for (const SevenZipCoderBytes& coder : folder.coders) {
        // The flag byte holds the ID's length in its low bits, with 0x20 added when properties
        // follow.
        info += static_cast<char>(coder.id.size() | (coder.properties.empty() ? 0 : 0x20));
        info += coder.id;
        if (!coder.properties.empty())
            info += number(coder.properties.size()) + coder.properties;
    }
    // A filter reads what the coder before it unpacks, as 7-Zip binds them.
    if (folder.coders.size() == 2)
        info += number(1) + number(0);
    info += kCodersUnPackSize;
    // Every coder is given the folder's final unpacked size.
    for (std::size_t i = 0; i < folder.coders.size(); ++i)
        info += number(folder.unpacked.size());
    // One CRC, behind a byte of 1 that marks it defined, over the folder's whole unpacked output.
    info += kCRC + std::string{'\1'} + little_endian(crc_of(folder.unpacked), 4) + kEnd;
    // An empty SubStreamsInfo keeps the folder as one stream, the first file's; the encoded
    // header's description leaves it out.
    if (substreams)
        info += std::string{kSubStreamsInfo, kEnd};
    return info + kEnd;
}

// Bits, the first one the top bit of the first byte.
std::string bits(const std::vector<bool>& set)
{
    // The first flag is the top bit of the first byte: {true, false, true} gives the one byte
    // 0xA0.
    std::string bytes((set.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set[i])
            bytes[i / 8] = static_cast<char>(bytes[i / 8] | 0x80 >> (i % 8));
    return bytes;
}

std::string files_info(const std::vector<std::string>& names)
{
    std::string info{kFilesInfo};
    info += number(names.size());
    // Only names[0] has a stream. For three names, EmptyStream bits 0,1,1 give 0x60, and EmptyFile
    // bits 1,1, one per entry without a stream, give 0xC0.
    if (names.size() > 1) {
        std::vector<bool> empty(names.size(), true);
        empty[0] = false;
        const std::string streams = bits(empty);
        info += kEmptyStream + number(streams.size()) + streams;
        const std::string files = bits(std::vector<bool>(names.size() - 1, true));
        info += kEmptyFile + number(files.size()) + files;
    }
    // The names start with a zero byte; each char is then widened to two bytes with a zero high
    // byte, and each name ends with two zero bytes.
    std::string utf16{'\0'};
    for (const std::string& name : names) {
        for (const char c : name)
            utf16 += std::string{c, '\0'};
        utf16 += std::string(2, '\0');
    }
    info += kName + number(utf16.size()) + utf16;
    return info + kEnd;
}

// Encodes raw data, without a container, using preset 1 with the dictionary set to 64 KiB, to
// match the 64 KiB that lzma_coder claims by default. The loop drains the encoder into 64 KiB
// chunks until LZMA_FINISH yields a status other than LZMA_OK; anything but LZMA_STREAM_END then
// throws, after the encoder is released.
std::string raw_packed(const std::string& bytes, lzma_vli filter)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 1))
        throw std::runtime_error("no LZMA preset");
    options.dict_size = 64 * 1024;
    const lzma_filter filters[] = {{filter, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        throw std::runtime_error("no LZMA encoder");
    stream.next_in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    stream.avail_in = bytes.size();
    std::string packed;
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK) {
        char chunk[64 * 1024];
        stream.next_out = reinterpret_cast<std::uint8_t*>(chunk);
        stream.avail_out = sizeof chunk;
        status = lzma_code(&stream, LZMA_FINISH);
        packed.append(chunk, sizeof chunk - stream.avail_out);
    }
    lzma_end(&stream);
    if (status != LZMA_STREAM_END)
        throw std::runtime_error("LZMA could not pack");
    return packed;
}

}  // namespace

std::string lzma_packed(const std::string& bytes)
{
    return raw_packed(bytes, LZMA_FILTER_LZMA1);
}

std::string lzma2_packed(const std::string& bytes)
{
    return raw_packed(bytes, LZMA_FILTER_LZMA2);
}

std::string lzma_properties(std::uint32_t dictionary)
{
    // The fixed lc/lp/pb byte, then the dictionary size as four little-endian bytes.
    return '\x5d' + little_endian(dictionary, 4);
}

SevenZipCoderBytes lzma_coder(std::uint32_t dictionary)
{
    return {std::string("\x03\x01\x01", 3), lzma_properties(dictionary)};
}

SevenZipCoderBytes lzma2_coder(unsigned char dictionary_code)
{
    return {"\x21", std::string(1, static_cast<char>(dictionary_code))};
}

SevenZipCoderBytes ppmd_coder(unsigned char order, std::uint32_t model)
{
    return {std::string("\x03\x04\x01", 3), static_cast<char>(order) + little_endian(model, 4)};
}

// The start header's CRC, at bytes 8 to 11, covers the 20 bytes from 12 on: the next header's
// offset, size and CRC.
std::string with_start_crc(std::string archive)
{
    return archive.replace(8, 4, little_endian(crc_of(archive.substr(12, 20)), 4));
}

std::string with_crcs(std::string archive)
{
    // field reads an 8-byte little-endian number at an offset. The next header lies at 32 plus the
    // offset stored at 12, for the length stored at 20; its CRC is written at 28 before the start
    // CRC is redone over it.
    const auto field = [&archive](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 8; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(archive[at + i]);
        return static_cast<std::size_t>(value);
    };
    const std::string header = archive.substr(32 + field(12), field(20));
    return with_start_crc(archive.replace(28, 4, little_endian(crc_of(header), 4)));
}

std::string sevenzip_archive(const SevenZipFolderBytes& folder, const std::vector<std::string>& names,
                             SevenZipHeaderForm form, const SevenZipCoderBytes& header_coder)
{
    // The plain header: kHeader, then the main streams at pack position 0 with SubStreamsInfo,
    // then the file records and a closing kEnd.
    std::string header = std::string{kHeader, kMainStreamsInfo} + streams_info(0, folder, true) + files_info(names);
    header += kEnd;
    std::string body = folder.packed;
    if (form == SevenZipHeaderForm::Encoded) {
        // The header's bytes are always packed by lzma_packed; header_coder only decides which
        // coder and properties the record names.
        const SevenZipFolderBytes packed_header{{header_coder}, lzma_packed(header), header};
        header = kEncodedHeader + streams_info(body.size(), packed_header, false);
        body += packed_header.packed;
    }
    // The 20 bytes that the start CRC covers: the next header's offset, counted from the end of
    // the 32-byte start header, then its size and its CRC.
    const std::string next =
        little_endian(body.size(), 8) + little_endian(header.size(), 8) + little_endian(crc_of(header), 4);
    // The body begins at offset 32 and the header follows it, which is why the stored offset is
    // body.size().
    return std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8) + little_endian(crc_of(next), 4) + next + body + header;
}

std::string sevenzip_archive(const SevenZipFolderBytes& folder, const std::vector<std::string>& names,
                             SevenZipHeaderForm form)
{
    // A 64 KiB dictionary, the one lzma_packed actually uses.
    return sevenzip_archive(folder, names, form, lzma_coder(64 * 1024));
}

}  // namespace calvaro::test
