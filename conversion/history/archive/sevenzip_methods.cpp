#include "conversion/history/archive/sevenzip_methods.hpp"

#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "conversion/history/archive/unpack_memory.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace calvaro {

namespace {

// What libarchive 3.6.2's 7z reader does with a method.
enum class Role {
    Unknown,     // it cannot unpack it
    Unpacks,     // a method that unpacks a stream: Copy, LZMA, Deflate...
    Filters,     // a filter after an LZMA or LZMA2 coder only (Delta, ARM, ...)
    FiltersAll,  // a filter after any coder (BCJ, BCJ2)
    Decrypts,
};

struct MethodInfo {
    std::uint64_t id;
    const char* name;
    Role role;
};

constexpr std::uint64_t kBcj2 = 0x0303011B;
constexpr std::uint64_t kDelta = 0x03;
constexpr std::uint64_t kPpmd = 0x030401;
constexpr std::uint64_t kDeflate = 0x040108;
constexpr std::uint64_t kBzip2 = 0x040202;

// The methods of 7-Zip and its common offshoots; the branch filters by the
// long IDs that libarchive knows, and by the short ones that newer 7-Zip
// versions write, which it does not.
constexpr MethodInfo kMethods[] = {
    {kSevenZipCopy, "Copy", Role::Unpacks},
    {kSevenZipLzma, "LZMA", Role::Unpacks},
    {kSevenZipLzma2, "LZMA2", Role::Unpacks},
    {kPpmd, "PPMd", Role::Unpacks},
    {kDeflate, "Deflate", Role::Unpacks},
    {kBzip2, "BZip2", Role::Unpacks},
    {kSevenZipBcj, "BCJ", Role::FiltersAll},
    {kBcj2, "BCJ2", Role::FiltersAll},
    {kDelta, "Delta", Role::Filters},
    {0x03030205, "PPC", Role::Filters},
    {0x03030401, "IA64", Role::Filters},
    {0x03030501, "ARM", Role::Filters},
    {0x03030701, "ARMT", Role::Filters},
    {0x03030805, "SPARC", Role::Filters},
    {0x06F10701, "AES", Role::Decrypts},
    {0x06F10101, "ZipCrypto", Role::Decrypts},
    {0x06F10303, "RAR's AES", Role::Decrypts},
    {0x04, "BCJ", Role::Unknown},
    {0x05, "PPC", Role::Unknown},
    {0x06, "IA64", Role::Unknown},
    {0x07, "ARM", Role::Unknown},
    {0x08, "ARMT", Role::Unknown},
    {0x09, "SPARC", Role::Unknown},
    {0x0A, "ARM64", Role::Unknown},
    {0x0B, "RISCV", Role::Unknown},
    {0x020302, "Swap2", Role::Unknown},
    {0x020304, "Swap4", Role::Unknown},
    {0x040109, "Deflate64", Role::Unknown},
    {0x04F71101, "Zstandard", Role::Unknown},
    {0x04F71102, "Brotli", Role::Unknown},
    {0x04F71104, "LZ4", Role::Unknown},
    {0x04F71105, "LZ5", Role::Unknown},
    {0x04F71106, "Lizard", Role::Unknown},
};

const MethodInfo* method_info(std::uint64_t id)
{
    const auto* found = std::find_if(std::begin(kMethods), std::end(kMethods),
                                     [id](const MethodInfo& method) { return method.id == id; });
    return found != std::end(kMethods) ? found : nullptr;
}

Role role_of(std::uint64_t id)
{
    const MethodInfo* method = method_info(id);
    return method != nullptr ? method->role : Role::Unknown;
}

// What the methods that need little memory take: libarchive's buffers, and
// bzip2's blocks of up to 900 KB with their tables.
constexpr std::uint64_t kSmallMemory = 64 * 1024;
constexpr std::uint64_t kBzip2Memory = 4 * 1024 * 1024;

// PPMd's orders and model sizes that libarchive takes.
constexpr unsigned kLeastPpmdOrder = 2;
constexpr unsigned kMostPpmdOrder = 64;
constexpr std::uint64_t kLeastPpmdModel = 1 << 11;
constexpr std::uint64_t kMostPpmdModel = 0xFFFFFFFFu - 12 * 3;

std::uint64_t sum(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// BCJ2 has libarchive unpack its three side streams into memory whole before
// the main one: in the form 7zr writes, the second packed stream and what two
// coders unpack; in the others, three packed streams as they are.
std::uint64_t bcj2_buffers(const SevenZipFolder& folder, const SevenZipStreams& streams)
{
    const auto packed = [&](std::uint64_t k) {
        const std::uint64_t index = folder.first_packed + k;
        return k < folder.packed_streams && index < streams.pack_sizes.size() ? streams.pack_sizes[index] : 0;
    };
    if (folder.coders.size() == 4 && !folder.bind_pairs.empty() && folder.bind_pairs[0].in_index == 5 &&
        folder.unpacked_sizes.size() >= 2)
        return sum(packed(1), sum(folder.unpacked_sizes[0], folder.unpacked_sizes[1]));
    return sum(packed(1), sum(packed(2), packed(3)));
}

// Whether libarchive takes the coders in this order: one that unpacks, then
// a filter it allows after that coder; or BCJ2 fed by coders that unpack.
bool chain_unpacked(const SevenZipFolder& folder)
{
    const auto bcj2 = std::count_if(folder.coders.begin(), folder.coders.end(),
                                    [](const SevenZipCoder& coder) { return coder.method == kBcj2; });
    if (bcj2 == 1)
        return std::all_of(folder.coders.begin(), folder.coders.end(), [](const SevenZipCoder& coder) {
            return coder.method == kBcj2 || role_of(coder.method) == Role::Unpacks;
        });
    if (bcj2 > 1 || folder.coders.size() > 2 || role_of(folder.coders[0].method) != Role::Unpacks)
        return false;
    if (folder.coders.size() == 1)
        return true;
    const std::uint64_t first = folder.coders[0].method;
    const Role filter = role_of(folder.coders[1].method);
    const bool lzma = first == kSevenZipLzma || first == kSevenZipLzma2;
    return filter == Role::FiltersAll || (filter == Role::Filters && lzma);
}

}  // namespace

std::string sevenzip_method_name(std::uint64_t method)
{
    if (const MethodInfo* info = method_info(method))
        return info->name;
    char id[64];
    std::snprintf(id, sizeof id, "the method of ID %llX", static_cast<unsigned long long>(method));
    return id;
}

std::string unknown_method_reason(std::uint64_t method)
{
    return "it is packed with " + sevenzip_method_name(method) + ", a method Calvaro cannot unpack";
}

std::string method_chain_reason(const std::string& methods)
{
    return "it is packed with " + methods + " together, which Calvaro cannot unpack";
}

std::string sevenzip_method_names(const SevenZipFolder& folder)
{
    std::string names;
    for (const SevenZipCoder& coder : folder.coders)
        names += (names.empty() ? "" : " and ") + sevenzip_method_name(coder.method);
    return names;
}

bool sevenzip_decrypts(const SevenZipCoder& coder)
{
    return role_of(coder.method) == Role::Decrypts;
}

std::uint64_t sevenzip_coder_memory(const SevenZipCoder& coder)
{
    const auto byte = [&coder](std::size_t at) { return static_cast<unsigned char>(coder.properties[at]); };
    switch (coder.method) {
    case kSevenZipLzma:
        if (const auto memory = lzma_unpack_memory(coder.properties))
            return *memory;
        break;
    case kSevenZipLzma2:
        if (coder.properties.size() == 1)
            if (const auto memory = lzma2_unpack_memory(byte(0)))
                return *memory;
        break;
    case kPpmd:
        // The order, then the model's size, little-endian.
        if (coder.properties.size() >= 5) {
            const std::uint64_t model = std::uint64_t{byte(1)} | std::uint64_t{byte(2)} << 8 |
                                        std::uint64_t{byte(3)} << 16 | std::uint64_t{byte(4)} << 24;
            if (byte(0) >= kLeastPpmdOrder && byte(0) <= kMostPpmdOrder && model >= kLeastPpmdModel &&
                model <= kMostPpmdModel)
                return model;
        }
        break;
    case kDelta:
        if (coder.properties.size() == 1)
            return kSmallMemory;
        break;
    case kBzip2: return kBzip2Memory;
    default: return kSmallMemory;
    }
    throw ArchiveFault(kDamagedHeader);
}

void check_sevenzip_folder(const SevenZipFolder& folder, const SevenZipStreams& streams)
{
    if (std::any_of(folder.coders.begin(), folder.coders.end(), sevenzip_decrypts))
        return;
    for (const SevenZipCoder& coder : folder.coders)
        if (role_of(coder.method) == Role::Unknown)
            throw ArchiveFault(unknown_method_reason(coder.method));
    if (!chain_unpacked(folder))
        throw ArchiveFault(method_chain_reason(sevenzip_method_names(folder)));
    std::uint64_t memory = 0;
    for (const SevenZipCoder& coder : folder.coders)
        memory = sum(memory, sevenzip_coder_memory(coder));
    if (std::any_of(folder.coders.begin(), folder.coders.end(),
                    [](const SevenZipCoder& coder) { return coder.method == kBcj2; }))
        memory = sum(memory, bcj2_buffers(folder, streams));
    if (memory > kMostUnpackMemory)
        throw ArchiveFault(kTooMuchMemory);
}

}  // namespace calvaro
