#pragma once
// The methods a .7z archive's data is packed with, as libarchive unpacks
// them: which it can unpack, alone and together, and what memory each takes,
// so that a folder it cannot unpack, or one that would take too much memory,
// is refused before libarchive is given the archive.

#include "conversion/history/archive/sevenzip_streams.hpp"

#include <cstdint>
#include <string>

namespace calvaro {

// Methods' IDs, as a header writes them.
enum SevenZipMethod : std::uint64_t {
    kSevenZipCopy = 0x00,
    kSevenZipLzma2 = 0x21,
    kSevenZipLzma = 0x030101,
    kSevenZipBcj = 0x03030103,
};

// The method's name ("LZMA2", "ARM64"), or its ID in hexadecimal for one
// that is not known here.
std::string sevenzip_method_name(std::uint64_t method);

// Why a folder packed with a method that libarchive does not have is
// refused: "it is packed with ARM64, a method Calvaro cannot unpack".
std::string unknown_method_reason(std::uint64_t method);

// Why a folder whose methods libarchive cannot chain is refused; methods
// names them ("Deflate and ARM").
std::string method_chain_reason(const std::string& methods);

// The names of the folder's methods, in its order: "LZMA and BCJ".
std::string sevenzip_method_names(const SevenZipFolder& folder);

// Whether a coder decrypts (AES and the other ciphers of 7-Zip).
bool sevenzip_decrypts(const SevenZipCoder& coder);

// The memory that unpacking with the coder takes: its dictionary, model or
// window. Throws an ArchiveFault when its properties are not valid.
std::uint64_t sevenzip_coder_memory(const SevenZipCoder& coder);

// Throws an ArchiveFault that says why, when libarchive cannot unpack the
// folder (a method it does not have, or methods it cannot chain), or when
// unpacking it takes more than kMostUnpackMemory. An encrypted folder passes:
// libarchive tells its files are encrypted without unpacking them.
void check_sevenzip_folder(const SevenZipFolder& folder, const SevenZipStreams& streams);

}  // namespace calvaro
