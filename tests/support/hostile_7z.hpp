#pragma once
// .7z archives made byte by byte, so that a test can have one claim what no
// 7-Zip would write (a 4 GiB dictionary, a huge PPMd model, ten thousand
// files) while its data stays small and real: the packed streams come from
// liblzma, and every CRC is right unless a test damages it.

#include <cstdint>
#include <string>
#include <vector>

namespace calvaro::test {

// A coder as a header writes it: its method's ID, big-endian, and its properties.
struct SevenZipCoderBytes {
    std::string id;
    std::string properties;
};

// The one folder of an archive: one coder that unpacks, and maybe a filter
// after it; its packed stream; and what it unpacks to, whose size and CRC the
// header gives.
struct SevenZipFolderBytes {
    std::vector<SevenZipCoderBytes> coders;
    std::string packed;
    std::string unpacked;
};

enum class SevenZipHeaderForm {
    Plain,    // the header as it is (7z's -mhc=off)
    Encoded,  // the header packed with LZMA, described by a plain record (7-Zip's default)
};

// A .7z archive whose first file, named names[0], is what the folder unpacks
// to; the other names are empty files. header_coder packs an encoded header.
std::string sevenzip_archive(const SevenZipFolderBytes& folder, const std::vector<std::string>& names,
                             SevenZipHeaderForm form, const SevenZipCoderBytes& header_coder);
std::string sevenzip_archive(const SevenZipFolderBytes& folder, const std::vector<std::string>& names,
                             SevenZipHeaderForm form);

// The archive with the CRC of its signature header made right again, after
// a test changed where the next header lies or its CRC.
std::string with_start_crc(std::string archive);
// The archive with the CRC of its next header, then of its signature header,
// made right again, after a test changed the next header; where the next
// header lies is read from the archive, and must lie within it.
std::string with_crcs(std::string archive);

// The bytes packed with a dictionary of 64 KiB, as raw LZMA or LZMA2 data.
std::string lzma_packed(const std::string& bytes);
std::string lzma2_packed(const std::string& bytes);

// LZMA's properties (lc=3, lp=0, pb=2) that claim this dictionary.
std::string lzma_properties(std::uint32_t dictionary);

// The coders of 7-Zip's methods, with these properties.
SevenZipCoderBytes lzma_coder(std::uint32_t dictionary);
SevenZipCoderBytes lzma2_coder(unsigned char dictionary_code);
SevenZipCoderBytes ppmd_coder(unsigned char order, std::uint32_t model);

}  // namespace calvaro::test
