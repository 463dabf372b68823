#include "conversion/history/archive/archive_reasons.hpp"

#include "conversion/history/archive/sevenzip_methods.hpp"

#include <cctype>
#include <cstdint>
#include <optional>

namespace calvaro {

namespace {

constexpr const char* kNoMemory = "there is not enough memory to unpack it";

// libarchive's words (a part of them) and the reason they give.
struct Words {
    std::string_view part;
    const char* reason;
};

// From libarchive 3.6.2's zip and 7z readers, and the libraries under them.
// The first part found gives the reason.
constexpr Words kReasons[] = {
    // Data that a method could not unpack, or that unpacked to another size:
    // "Decompression failed(9)" is LZMA's data error, "ZIP decompression failed
    // (-3)" zlib's, "lzma unknown error 5" and "xz initialization failed(8)"
    // liblzma's codes for data it cannot take.
    {"ecompression failed", kDamagedData},
    {"Corrupted input data", kDamagedData},
    {"data error", kDamagedData},
    {"Corrupted ZIP file data", kDamagedData},
    {"Invalid lzma data", kDamagedData},
    {"Failed to decode PPMd", kDamagedData},
    {"BCJ2 conversion Failed", kDamagedData},
    {"No progress is possible", kDamagedData},
    {"data is wrong size", kDamagedData},
    {"nknown error", kDamagedData},
    {"nitializ", kDamagedData},
    {"format not recognized", kDamagedData},
    {"Invalid options", kDamagedData},
    {"Invalid parameter set in PPMd8", kDamagedData},
    {"zstd decompression", kDamagedData},
    {"internal error", kDamagedData},
    {"bad CRC", kDamagedCrc},
    {"Inconsistent CRC32 values", kDamagedCrc},
    // Records that are not whole.
    {"Truncated", kDamagedArchive},
    {"premature end", kDamagedArchive},
    {"Damaged 7-Zip archive", kDamagedArchive},
    {"Damaged Zip archive", kDamagedArchive},
    {"Malformed", kDamagedArchive},
    {"Inconsistent", kDamagedArchive},
    {"Header CRC error", kDamagedArchive},
    {"Unexpected Property ID", kDamagedArchive},
    {"Couldn't find out 7-Zip header", kDamagedArchive},
    {"Invalid central directory signature", kDamagedArchive},
    {"Invalid Delta parameter", kDamagedArchive},
    {"but only found", kDamagedArchive},
    // Passwords, and the ways an archive is encrypted.
    {"header is encrypted", kEncryptedHeader},
    {"ncrypt", kEncrypted},
    {"ecrypt", kEncrypted},
    {"Crypto codec not supported", kEncrypted},
    {"assphrase", kEncrypted},
    {"Authentication code", kEncrypted},
    // Memory.
    {"No memory for", kNoMemory},
    {"allocate memory", kNoMemory},
    {"Can't allocate", kNoMemory},
    {"Out of memory", kNoMemory},
    {"Out  of memory", kNoMemory},
    {"Cannot allocate memory", kNoMemory},
    // Methods that cannot go together.
    {"encoded with many filters", "it is packed with several filters in a row, which Calvaro cannot unpack"},
    {"Unsupported form of BCJ2 streams", "it is packed with BCJ2 in a form that Calvaro cannot unpack"},
};

bool starts_with_hex(std::string_view text)
{
    return !text.empty() && std::isxdigit(static_cast<unsigned char>(text[0])) != 0;
}

// The hexadecimal number that follows lead in words, and what is after it.
std::optional<std::uint64_t> hex_after(std::string_view& words, std::string_view lead)
{
    const std::size_t at = words.find(lead);
    if (at == std::string_view::npos || !starts_with_hex(words.substr(at + lead.size())))
        return std::nullopt;
    words.remove_prefix(at + lead.size());
    std::uint64_t value = 0;
    for (int digits = 0; starts_with_hex(words) && digits < 16; ++digits) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
        value = value << 4 | static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        words.remove_prefix(1);
    }
    return value;
}

}  // namespace

std::string archive_reason(std::string_view libarchive_words)
{
    if (libarchive_words.empty())
        return kDamagedArchive;
    // 7z methods by their IDs: "Unexpected codec ID: A" is ARM64, which
    // libarchive does not have; "Unsupported filter 3030501 for 40108" is ARM
    // after Deflate, which it does not chain.
    std::string_view rest = libarchive_words;
    if (const auto method = hex_after(rest, "codec ID: "))
        return unknown_method_reason(*method);
    rest = libarchive_words;
    if (const auto filter = hex_after(rest, "Unsupported filter ")) {
        if (const auto method = hex_after(rest, " for "))
            return method_chain_reason(sevenzip_method_name(*method) + " and " + sevenzip_method_name(*filter));
    }
    for (const Words& words : kReasons)
        if (libarchive_words.find(words.part) != std::string_view::npos)
            return words.reason;
    // Words that name what is not supported, such as "Unsupported ZIP
    // compression method (9: deflate64)" or "BZ2 codec is unsupported", stay.
    // Any others are codes and records that tell a user nothing they can act
    // on: the archive is then damaged.
    if (libarchive_words.find("nsupported") == std::string_view::npos)
        return kDamagedArchive;
    const std::size_t end = libarchive_words.find_last_not_of(" \t\r\n");
    return std::string(libarchive_words.substr(0, end + 1));
}

}  // namespace calvaro
