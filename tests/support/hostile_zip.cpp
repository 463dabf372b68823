/*
 * Writes ZIP files straight to disk through a Writer that counts its own position, so write_zip
 * can record each local header's offset and the central directory's start and size without
 * seeking. Members past those given are made on demand by member_at as empty stored files, so that
 * only their offsets are held in memory. Helpers also build member data with chosen LZMA or PPMd
 * property bytes and patch bytes into the first member's data in an existing file.
 */
#include "support/hostile_zip.hpp"

#include "support/temp_dir.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace calvaro::test {

namespace {

// A table-driven CRC-32 as ZIP stores it: the table is built once, on the first call, and the
// register starts and ends inverted, so an empty string gives 0.
std::uint32_t crc32_of(const std::string& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

class Writer {
public:
    explicit Writer(const std::string& path) : out_(path, std::ios::binary)
    {
        if (!out_)
            throw std::runtime_error("cannot write " + path);
    }
    // at_ advances by each write's size and is the offset that the next byte lands at.
    void bytes(const std::string& text)
    {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        at_ += text.size();
    }
    // Least significant byte first: le(0x0314, 2) writes 0x14 then 0x03.
    void le(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            out_.put(static_cast<char>(value >> (8 * i) & 0xFF));
        at_ += static_cast<std::uint64_t>(size);
    }
    std::uint64_t at() const { return at_; }

private:
    std::ofstream out_;
    std::uint64_t at_ = 0;
};

constexpr std::uint32_t kDosDate = 0x21;  // 1 January 1980

// The fields a local header and a directory entry share, from the version
// needed on.
void common_fields(Writer& out, const ZipMember& member, std::uint32_t crc)
{
    out.le(20, 2);  // version needed
    out.le(0, 2);   // flags
    out.le(member.method, 2);
    out.le(0, 2);  // time
    out.le(kDosDate, 2);
    out.le(crc, 4);
    out.le(member.data.size(), 4);
    out.le(member.data.size(), 4);  // as packed: the tests read only stored members
    out.le(member.name.size(), 2);
    out.le(0, 2);  // extra field
}

// A zero-padded index of seven digits, counted from 0 among the empty members only: 42 gives
// empty0000042.txt.
std::string empty_name(std::uint64_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "empty%07llu.txt", static_cast<unsigned long long>(i));
    return name;
}

}  // namespace

void write_zip(const std::string& path, const std::vector<ZipMember>& members, const ZipLayout& layout)
{
    Writer out(path);
    const std::uint64_t count = members.size() + layout.empty_members;
    // Returns by value, so an empty member's name is made again on each call rather than stored.
    const auto member_at = [&](std::uint64_t i) {
        return i < members.size() ? members[i] : ZipMember{empty_name(i - members.size()), 0, {}};
    };
    std::vector<std::uint32_t> offsets;  // 4 bytes a member: the tests' archives stay below 4 GiB
    offsets.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const ZipMember member = member_at(i);
        offsets.push_back(static_cast<std::uint32_t>(out.at()));
        out.bytes("PK\3\4");
        common_fields(out, member, crc32_of(member.data));
        out.bytes(member.name);
        out.bytes(member.data);
    }
    // Without a central directory, no end record is written either.
    if (!layout.central_directory)
        return;
    const std::uint64_t directory = out.at();
    for (std::uint64_t i = 0; i < count; ++i) {
        const ZipMember member = member_at(i);
        out.bytes("PK\1\2");
        out.le(member.unix_mode != 0 ? 0x0314 : 20, 2);  // made by, on Unix or on MS-DOS
        common_fields(out, member, crc32_of(member.data));
        out.le(0, 2);                                      // comment
        out.le(0, 2);                                      // disk
        out.le(0, 2);                                      // internal attributes
        out.le(std::uint64_t{member.unix_mode} << 16, 4);  // external attributes: the Unix mode on top
        out.le(offsets[i], 4);
        out.bytes(member.name);
    }
    const std::uint64_t directory_size = out.at() - directory;
    // claimed changes only the end records; the directory itself still lists count entries.
    const std::uint64_t claimed = layout.claimed.value_or(count);
    // Above 0xFFFF, a ZIP64 end record and its locator come before the classic end record: a claim
    // of 70000 is written in full there, while the classic record holds 0xFFFF.
    if (claimed > 0xFFFF) {
        const std::uint64_t record = out.at();
        out.bytes("PK\6\6");
        out.le(44, 8);  // the record's size after this field
        // Versions made by and needed, then the disk numbers, all on disk 0.
        out.le(45, 2);
        out.le(45, 2);
        out.le(0, 4);
        out.le(0, 4);
        out.le(claimed, 8);
        out.le(claimed, 8);
        out.le(directory_size, 8);
        out.le(directory, 8);
        // The locator: the record's disk 0, the record's offset, and one disk in all.
        out.bytes("PK\6\7");
        out.le(0, 4);
        out.le(record, 8);
        out.le(1, 4);
    }
    const std::uint64_t short_count = claimed > 0xFFFF ? 0xFFFF : claimed;
    out.bytes("PK\5\6");
    out.le(0, 2);
    out.le(0, 2);
    out.le(short_count, 2);
    out.le(short_count, 2);
    // The classic record keeps only 4 bytes of the directory's size and offset.
    out.le(directory_size, 4);
    out.le(directory, 4);
    out.le(0, 2);
}

std::string lzma_member_data(std::uint32_t dictionary)
{
    // Four leading bytes, then the five property bytes: the fixed lc/lp/pb byte and the
    // dictionary, least significant byte first; 64 zero bytes follow.
    std::string data("\x09\x14\x05\x00\x5d", 5);
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>(dictionary >> (8 * i) & 0xFF);
    return data + std::string(64, '\0');
}

std::string ppmd_member_data(unsigned megabytes)
{
    // 5 sits in the low four bits and the megabytes minus one from bit 4 up, written as two
    // little-endian bytes: 256 gives 5 | 255 << 4 = 0x0FF5, the bytes 0xF5 0x0F.
    const unsigned value = 5 | (megabytes - 1) << 4;
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)} + std::string(64, '\0');
}

void patch_first_member(const std::string& path, std::size_t at, const std::string& bytes)
{
    std::string archive = read_file(path);
    constexpr std::size_t kLocalHeader = 30;
    if (archive.size() < kLocalHeader || !archive.starts_with("PK\3\4"))
        throw std::runtime_error(path + " does not start with a local header");
    const auto le16 = [&archive](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(archive[i]) |
                                        static_cast<unsigned char>(archive[i + 1]) << 8);
    };
    // A local header is 30 bytes, followed by the name and the extra field, whose lengths lie at
    // offsets 26 and 28; with an 8-byte name and no extra field, the data starts at 38.
    const std::size_t data = kLocalHeader + le16(26) + le16(28);
    // A patch that would run past the file's end throws rather than growing the file.
    if (data + at + bytes.size() > archive.size())
        throw std::runtime_error(path + ": the first member's data is too short to patch");
    archive.replace(data + at, bytes.size(), bytes);
    write_file(path, archive);
}

}  // namespace calvaro::test
