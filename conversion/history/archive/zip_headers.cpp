#include "conversion/history/archive/zip_headers.hpp"

#include "base/files.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/unpack_memory.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace calvaro {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kEndSignature = "PK\5\6"sv;
constexpr std::string_view kZip64EndSignature = "PK\6\6"sv;
constexpr std::string_view kZip64LocatorSignature = "PK\6\7"sv;
constexpr std::string_view kEntrySignature = "PK\1\2"sv;

// Where libarchive looks for the end record, and its sizes.
constexpr std::int64_t kEndSearch = 16 * 1024;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::int64_t kLargestZip64End = 16384;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kChunk = 64 * 1024;

std::uint64_t le(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t le16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(le(bytes, at, 2));
}

std::uint32_t le32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(le(bytes, at, 4));
}

std::uint64_t le64(std::string_view bytes, std::size_t at)
{
    return le(bytes, at, 8);
}

// Reads from the file at offsets, without moving where it was.
class FileBytes {
public:
    explicit FileBytes(InputFile& file) : file_(file), was_(file.seek(0, SEEK_CUR)) {}
    ~FileBytes()
    {
        try {
            file_.seek(was_, SEEK_SET);
        } catch (...) {
            // A file that could be moved a moment ago can be moved back; the
            // next read would report a fault anyway.
        }
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::int64_t size() { return file_.seek(0, SEEK_END); }

    // Up to size bytes from at on; fewer at the end of the file. Reads go
    // through a window of kChunk bytes, so that the entries of a directory
    // cost a read for many of them.
    std::string at(std::int64_t at, std::size_t size)
    {
        if (at < 0)
            return {};
        if (at < window_at_ || at + static_cast<std::int64_t>(size) > window_at_ + std::ssize(window_)) {
            window_at_ = at;
            window_.assign(std::max(size, kChunk), '\0');
            file_.seek(at, SEEK_SET);
            window_.resize(read_fully(file_, window_.data(), window_.size()));
        }
        const auto from = static_cast<std::size_t>(at - window_at_);
        return window_.substr(std::min(from, window_.size()), size);
    }

private:
    InputFile& file_;
    std::int64_t was_;
    std::int64_t window_at_ = 0;
    std::string window_;
};

// Where the central directory is, as libarchive's seekable reader takes it.
struct Directory {
    std::int64_t search_from = 0;  // where the search for its first signature starts
    std::uint64_t claimed = 0;     // the members the end record claims
};

// The end record at offset at, checked as libarchive checks it: one volume,
// the directory before the record. The sum of offset and size wraps at 32 bits
// there too.
std::optional<Directory> end_record(std::string_view p, std::int64_t at)
{
    const std::uint32_t disk = le16(p, 4);
    const std::uint32_t size = le32(p, 12);
    const std::uint32_t offset = le32(p, 16);
    if (disk != 0 || le16(p, 6) != disk || le16(p, 10) != le16(p, 8))
        return std::nullopt;
    if (static_cast<std::uint32_t>(offset + size) > at)
        return std::nullopt;
    return Directory{at - static_cast<std::int64_t>(size), le16(p, 10)};
}

// The ZIP64 end record that a locator points to, checked as libarchive does.
std::optional<Directory> zip64_end_record(FileBytes& file, std::string_view locator)
{
    if (le32(locator, 4) != 0 || le32(locator, 16) != 1)
        return std::nullopt;
    const auto at = static_cast<std::int64_t>(le64(locator, 8));
    if (at < 0 || at > file.size())
        return std::nullopt;
    std::string p = file.at(at, kZip64EndSize);
    if (p.size() < kZip64EndSize)
        return std::nullopt;
    const auto size = static_cast<std::int64_t>(le64(p, 4) + 12);
    if (size < static_cast<std::int64_t>(kZip64EndSize) || size > kLargestZip64End)
        return std::nullopt;
    p = file.at(at, static_cast<std::size_t>(size));
    if (p.size() < static_cast<std::size_t>(size))
        return std::nullopt;
    if (le32(p, 16) != 0 || le32(p, 20) != 0 || le64(p, 24) != le64(p, 32))
        return std::nullopt;
    return Directory{static_cast<std::int64_t>(le64(p, 48)), le64(p, 32)};
}

// The last end record in the file's last 16 KiB, as libarchive finds it (not
// at the very start of that stretch), and the ZIP64 record when a locator
// stands right before it.
std::optional<Directory> find_directory(FileBytes& file)
{
    const std::int64_t size = file.size();
    if (size <= 0)
        return std::nullopt;
    const std::int64_t tail = std::min(kEndSearch, size);
    const std::int64_t start = size - tail;
    const std::string p = file.at(start, static_cast<std::size_t>(tail));
    if (static_cast<std::int64_t>(p.size()) != tail)
        return std::nullopt;
    const std::string_view bytes(p);
    for (std::int64_t i = tail - static_cast<std::int64_t>(kEndSize); i > 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        if (bytes.substr(at, 4) != kEndSignature)
            continue;
        std::optional<Directory> found = end_record(bytes.substr(at), start + i);
        if (at >= kLocatorSize && bytes.substr(at - kLocatorSize, 4) == kZip64LocatorSignature)
            if (const auto zip64 = zip64_end_record(file, bytes.substr(at - kLocatorSize, kLocatorSize)))
                found = zip64;
        return found;
    }
    return std::nullopt;
}

// The first directory signature (an entry, or an end record when there is no
// entry) from offset from on, where libarchive starts the directory.
std::optional<std::int64_t> first_signature(FileBytes& file, std::int64_t from)
{
    for (std::int64_t at = from;;) {
        const std::string chunk = file.at(at, kChunk);
        const std::string_view bytes(chunk);
        for (std::size_t i = bytes.find("PK"); i != std::string_view::npos && i + 4 <= bytes.size();
             i = bytes.find("PK", i + 1)) {
            const std::string_view signature = bytes.substr(i, 4);
            if (signature == kEntrySignature || signature == kEndSignature || signature == kZip64EndSignature)
                return at + static_cast<std::int64_t>(i);
        }
        if (chunk.size() < kChunk)
            return std::nullopt;
        at += static_cast<std::int64_t>(chunk.size()) - 3;
    }
}

constexpr std::string_view kReadWith = "a history archive is packed with Deflate, BZip2, LZMA or PPMd";

// The method as messages name it, from libarchive's name of it.
std::string method_label(std::string_view name)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kKnown = {{
        {"lzma", "LZMA"},
        {"ppmd-1", "PPMd"},
        {"xz", "XZ"},
        {"zstd", "Zstandard"},
        {"deflation-64-bit", "Deflate64"},
        {"??", "a method that is not known"},
    }};
    for (const auto& [libarchive, label] : kKnown)
        if (name == libarchive)
            return std::string(label);
    return "the method \"" + std::string(name) + "\"";
}

// libarchive's name of the method, the last word of "ZIP 2.0 (lzma)".
std::string_view method_name(std::string_view format_name)
{
    const std::size_t open = format_name.rfind('(');
    if (open == std::string_view::npos || !format_name.ends_with(')'))
        return "??";
    return format_name.substr(open + 1, format_name.size() - open - 2);
}

// The memory that the properties at the start of a member's data ask for;
// nothing when libarchive refuses them itself before making a decoder.
std::optional<std::uint64_t> lzma_memory(std::string_view data)
{
    // Two bytes of version, then the properties' size, which must be 5.
    if (data.size() < kZipPropertyBytes || data[2] != 5 || data[3] != 0)
        return std::nullopt;
    return lzma_unpack_memory(data.substr(4, 5));
}

std::optional<std::uint64_t> ppmd_memory(std::string_view data)
{
    if (data.size() < 2)
        return std::nullopt;
    const std::uint32_t value = le16(data, 0);
    const std::uint32_t order = (value & 15) + 1;
    const std::uint32_t restore = value >> 12;
    if (order < 2 || restore > 2)
        return std::nullopt;
    const std::uint64_t megabytes = ((value >> 4) & 0xFF) + 1;
    return megabytes << 20;
}

}  // namespace

std::string bytes_at(InputFile& file, std::int64_t at, std::size_t size)
{
    FileBytes bytes(file);
    return bytes.at(at, size);
}

std::optional<ZipDirectory> zip_directory(InputFile& input, std::uint64_t most)
{
    FileBytes file(input);
    const std::optional<Directory> directory = find_directory(file);
    if (!directory)
        return std::nullopt;
    if (directory->claimed > most)
        return ZipDirectory{directory->claimed};
    // The entries follow one another up to an end record, or up to anything
    // else, where libarchive stops with an error; every entry counts, as
    // libarchive keeps every one.
    ZipDirectory found;
    std::optional<std::int64_t> at = first_signature(file, directory->search_from);
    while (at && found.members <= most) {
        const std::string entry = file.at(*at, kEntrySize);
        if (entry.size() < kEntrySize || std::string_view(entry).substr(0, 4) != kEntrySignature)
            break;
        ++found.members;
        // libarchive takes the mode from the top of the external attributes
        // of a member made on Unix, and the method's low byte alone.
        constexpr std::uint32_t kUnix = 3, kLzma = 14, kTypeBits = 0170000, kLink = 0120000;
        if (le16(entry, 4) >> 8 == kUnix && (le32(entry, 38) >> 16 & kTypeBits) == kLink &&
            (le16(entry, 10) & 0xFF) == kLzma)
            found.lzma_link = true;
        *at += static_cast<std::int64_t>(kEntrySize + le16(entry, 28) + le16(entry, 30) + le16(entry, 32));
    }
    return found;
}

std::optional<std::string> zip_member_refusal(std::string_view format_name,
                                              const std::optional<std::string>& first_bytes)
{
    const std::string_view method = method_name(format_name);
    // Stored, deflated and bzip2 members need little memory. AES stands for
    // an encrypted member, which is refused as such before it is read.
    if (method == "uncompressed" || method == "deflation" || method == "bzip" || method == "aes")
        return std::nullopt;
    const bool lzma = method == "lzma";
    if (!lzma && method != "ppmd-1")
        return "it is packed with " + method_label(method) + ", which is not read; " + std::string(kReadWith);
    if (!first_bytes)
        return "it is packed with " + method_label(method) +
               ", whose need of memory can be checked only in a file: save the archive to a file and read that";
    const std::optional<std::uint64_t> memory = lzma ? lzma_memory(*first_bytes) : ppmd_memory(*first_bytes);
    if (memory && *memory > kMostUnpackMemory)
        return std::string(kTooMuchMemory);
    return std::nullopt;
}

}  // namespace calvaro
