// libarchive's words turned into reasons a user can act on; words that name
// something a user can look up, such as a compression method, stay.

#include "conversion/history/archive/archive_reasons.hpp"

#include <gtest/gtest.h>

#include <string>

namespace calvaro {
namespace {

TEST(ArchiveReasons, LibarchiveWordsBecomeReasonsAUserCanActOn)
{
    const struct {
        const char* words;
        std::string reason;
    } cases[] = {
        // Data that a method could not unpack: LZMA's data error in a .7z,
        // zlib's in a .zip, and the like.
        {"Decompression failed(9)", "its data is damaged"},
        {"ZIP decompression failed (-3)", "its data is damaged"},
        {"File decompression failed (-3)", "its data is damaged"},
        {"lzma data error (error 9)", "its data is damaged"},
        {"bzip2 decompression failed", "its data is damaged"},
        {"Lzma library error: Corrupted input data", "its data is damaged"},
        // liblzma's and zlib's codes, and data that unpacked to another size
        // (libarchive ends these words with a line end).
        {"lzma unknown error 5", "its data is damaged"},
        {"xz initialization failed(8)", "its data is damaged"},
        {"bzip2 initialization failed(-3)", "its data is damaged"},
        {"Can't initialize ZIP decompression.", "its data is damaged"},
        {"Lzma library error: format not recognized", "its data is damaged"},
        {"ZIP uncompressed data is wrong size (read 1704, expected 1405)\n", "its data is damaged"},
        {"ZIP compressed data is wrong size (read 20, expected 40)\n", "its data is damaged"},
        {"Error during zstd decompression: Corrupted block detected", "its data is damaged"},
        {"7-Zip bad CRC: 0x1234 should be 0x5678", kDamagedCrc},
        {"ZIP bad CRC: 0x1234 should be 0xabcd", kDamagedCrc},
        // Records that are not whole, and no words at all.
        {"", kDamagedArchive},
        {"Truncated ZIP file header", kDamagedArchive},
        {"Damaged 7-Zip archive", kDamagedArchive},
        {"Malformed 7-Zip archive", kDamagedArchive},
        {"Unexpected Property ID = 42", kDamagedArchive},
        {"Inconsistent compressed size: 10 in central directory, 12 in local header", kDamagedArchive},
        {"Malformed 64-bit extra data", kDamagedArchive},
        {"Need 64 bytes but only found 12 bytes", kDamagedArchive},
        // Words not known here that name nothing a user can look up.
        {"Failed to clean up decompressor", kDamagedArchive},
        {"Some new record error (7)", kDamagedArchive},
        // Methods a .7z is packed with that libarchive does not have, by the
        // IDs it gives, or does not chain.
        {"Unexpected codec ID: A", "it is packed with ARM64, a method Calvaro cannot unpack"},
        {"Unexpected codec ID: a", "it is packed with ARM64, a method Calvaro cannot unpack"},
        {"Unknown codec ID: 4F71101", "it is packed with Zstandard, a method Calvaro cannot unpack"},
        {"Unknown codec ID: 7E", "it is packed with the method of ID 7E, a method Calvaro cannot unpack"},
        {"Unsupported filter 3030501 for 40108",
         "it is packed with Deflate and ARM together, which Calvaro cannot unpack"},
        {"The file content is encoded with many filters, but currently not supported",
         "it is packed with several filters in a row, which Calvaro cannot unpack"},
        // Passwords and memory.
        {"The archive header is encrypted, but currently not supported", kEncryptedHeader},
        {"The file content is encrypted, but currently not supported", kEncrypted},
        {"Passphrase required for this entry", kEncrypted},
        {"Crypto codec not supported yet (ID: 0x6F10701)", kEncrypted},
        {"Encrypted file is unsupported", kEncrypted},
        {"Unknown encryption algorithm: 26128", kEncrypted},
        {"Decryption is unsupported due to lack of crypto library", kEncrypted},
        {"ZIP bad Authentication code", kEncrypted},
        {"No memory for lzma decompression", "there is not enough memory to unpack it"},
        // Words that name what is not supported stay, without a line end.
        {"Unsupported ZIP compression method (9: deflate64)", "Unsupported ZIP compression method (9: deflate64)"},
        {"Unsupported ZIP compression method (lzma)\n", "Unsupported ZIP compression method (lzma)"},
        {"BZ2 codec is unsupported", "BZ2 codec is unsupported"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(archive_reason(c.words), c.reason) << c.words;
}

}  // namespace
}  // namespace calvaro
