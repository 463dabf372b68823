#include "conversion/history/archive/sevenzip_headers.hpp"

#include "base/files.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_reasons.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "conversion/history/archive/sevenzip_methods.hpp"
#include "conversion/history/archive/sevenzip_streams.hpp"

#include <lzma.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace calvaro {

namespace {

// The signature header: the signature, the version, the CRC of the 20 bytes
// that follow it, and where the next header lies, its size and its CRC.
constexpr std::size_t kSignatureHeaderSize = 32;
constexpr unsigned char kEncodedHeader = 0x17;

// A header, packed or not, for the few files of a history archive is a few
// KB; one that claims more than this is refused before it is read.
constexpr std::uint64_t kMostHeaderSize = 16 * 1024 * 1024;

std::uint64_t little_endian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t crc_of(std::string_view bytes)
{
    return lzma_crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
}

// The size bytes at offset, which lie within the file, checked by the caller.
std::string read_at(InputFile& file, std::uint64_t offset, std::size_t size)
{
    file.seek(static_cast<std::int64_t>(offset), SEEK_SET);
    std::string bytes(size, '\0');
    if (read_fully(file, bytes.data(), size) != size)
        throw ArchiveFault(kDamagedArchive);
    return bytes;
}

// Unpacks size bytes of LZMA or LZMA2 data (after which BCJ may have
// filtered them) of packed bytes where the file stands.
std::string unpack_lzma(InputFile& file, const SevenZipFolder& folder, std::uint64_t packed, std::size_t size)
{
    lzma_filter filters[3];
    std::size_t n = 0;
    if (folder.coders.size() == 2)
        filters[n++] = {LZMA_FILTER_X86, nullptr};
    const SevenZipCoder& coder = folder.coders[0];
    lzma_filter& unpacker = filters[n++];
    unpacker = {coder.method == kSevenZipLzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2, nullptr};
    filters[n] = {LZMA_VLI_UNKNOWN, nullptr};
    if (lzma_properties_decode(&unpacker, nullptr, reinterpret_cast<const std::uint8_t*>(coder.properties.data()),
                               coder.properties.size()) != LZMA_OK)
        throw ArchiveFault(kDamagedHeader);
    const std::unique_ptr<lzma_options_lzma, void (*)(void*)> options(static_cast<lzma_options_lzma*>(unpacker.options),
                                                                      std::free);
    // Nothing is looked up further back than the header's own size.
    options->dict_size = std::min<std::uint64_t>(options->dict_size, std::max<std::uint64_t>(size, LZMA_DICT_SIZE_MIN));
    if (unpacker.id == LZMA_FILTER_LZMA1) {
        // Told its size, LZMA ends there, and so hands out what BCJ keeps back.
        unpacker.id = LZMA_FILTER_LZMA1EXT;
        options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
        options->ext_size_low = static_cast<std::uint32_t>(size);
        options->ext_size_high = 0;
    }
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret made = lzma_raw_decoder(&stream, filters);
    if (made == LZMA_MEM_ERROR)
        throw std::bad_alloc();
    if (made != LZMA_OK)
        throw ArchiveFault(kDamagedHeader);
    const std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> ended(&stream, lzma_end);

    std::string unpacked(size, '\0');
    std::vector<char> buffer(64 * 1024);
    stream.next_out = reinterpret_cast<std::uint8_t*>(unpacked.data());
    stream.avail_out = unpacked.size();
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0 && packed > 0) {
            const std::size_t got = read_fully(
                file, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), packed)));
            if (got == 0)
                throw ArchiveFault(kDamagedArchive);
            packed -= got;
            stream.next_in = reinterpret_cast<const std::uint8_t*>(buffer.data());
            stream.avail_in = got;
        }
        const lzma_ret status = lzma_code(&stream, packed == 0 ? LZMA_FINISH : LZMA_RUN);
        if (status == LZMA_STREAM_END)
            break;
        if (status == LZMA_MEM_ERROR)
            throw std::bad_alloc();
        if (status != LZMA_OK)
            throw ArchiveFault(kDamagedHeader);
    }
    if (stream.avail_out > 0)
        throw ArchiveFault(kDamagedHeader);
    return unpacked;
}

// The header that the record of an encoded header describes: its folder is
// checked as libarchive would unpack it, then unpacked here.
std::string unpack_header(InputFile& file, const SevenZipStreams& streams, std::uint64_t header_offset)
{
    if (streams.folders.empty() || streams.pack_sizes.empty())
        throw ArchiveFault(kDamagedHeader);
    const SevenZipFolder& folder = streams.folders[0];
    if (std::any_of(folder.coders.begin(), folder.coders.end(), sevenzip_decrypts))
        throw ArchiveFault(kEncryptedHeader);
    const std::uint64_t first = folder.coders[0].method;
    const bool read_here =
        (folder.coders.size() == 1 ||
         (folder.coders.size() == 2 && folder.coders[1].method == kSevenZipBcj && first != kSevenZipCopy)) &&
        (first == kSevenZipCopy || first == kSevenZipLzma || first == kSevenZipLzma2);
    if (!read_here)
        throw ArchiveFault("its header is packed with " + sevenzip_method_names(folder) +
                           ", which Calvaro does not read");
    std::uint64_t memory = 0;
    for (const SevenZipCoder& coder : folder.coders)
        memory += sevenzip_coder_memory(coder);
    const std::uint64_t size = folder.unpacked_size();
    if (memory > kMostUnpackMemory || size > kMostHeaderSize)
        throw ArchiveFault(kTooMuchMemory);
    const std::uint64_t position = streams.pack_position;
    const std::uint64_t packed = streams.pack_sizes[folder.first_packed];
    if (size == 0 || packed == 0 || position > header_offset || packed > header_offset - position)
        throw ArchiveFault(kDamagedHeader);

    std::string header;
    if (first == kSevenZipCopy) {
        if (size > packed)
            throw ArchiveFault(kDamagedHeader);
        header = read_at(file, kSignatureHeaderSize + position, static_cast<std::size_t>(size));
    } else {
        file.seek(static_cast<std::int64_t>(kSignatureHeaderSize + position), SEEK_SET);
        header = unpack_lzma(file, folder, packed, static_cast<std::size_t>(size));
    }
    if (folder.crc && crc_of(header) != *folder.crc)
        throw ArchiveFault(kDamagedHeader);
    return header;
}

}  // namespace

void check_sevenzip_headers(InputFile& file)
{
    const auto file_size = static_cast<std::uint64_t>(file.seek(0, SEEK_END));
    if (file_size < kSignatureHeaderSize)
        throw ArchiveFault(kDamagedArchive);
    const std::string start = read_at(file, 0, kSignatureHeaderSize);
    if (crc_of(std::string_view(start).substr(12, 20)) != little_endian(start, 8, 4))
        throw ArchiveFault(kDamagedHeader);
    const std::uint64_t offset = little_endian(start, 12, 8);
    const std::uint64_t size = little_endian(start, 20, 8);
    const std::uint64_t crc = little_endian(start, 28, 4);
    // An archive of no files has no header.
    if (size == 0)
        return;
    if (size > kMostHeaderSize)
        throw ArchiveFault(kTooMuchMemory);
    const std::uint64_t after_start = file_size - kSignatureHeaderSize;
    if (offset > after_start || size > after_start - offset)
        throw ArchiveFault(kDamagedArchive);
    std::string header = read_at(file, kSignatureHeaderSize + offset, static_cast<std::size_t>(size));
    if (crc_of(header) != crc)
        throw ArchiveFault(kDamagedHeader);
    if (static_cast<unsigned char>(header[0]) == kEncodedHeader)
        header = unpack_header(file, read_sevenzip_streams(std::string_view(header).substr(1)), offset);
    const SevenZipHeader plain = read_sevenzip_header(header);
    for (const SevenZipFolder& folder : plain.streams.folders)
        check_sevenzip_folder(folder, plain.streams);
}

}  // namespace calvaro
