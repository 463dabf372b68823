// .7z archives whose headers claim what a history archive never needs: a huge
// dictionary or model, a method libarchive does not have, thousands of files,
// a damaged header. Each is refused as a file error that names the archive and
// says why, before libarchive unpacks anything, and the earlier list stays;
// archives that claim what they may are read as before.

#include "base/files.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "conversion/history/archive/archive_source.hpp"
#include "conversion/history/archive/sevenzip_headers.hpp"
#include "support/conversion_fixture.hpp"
#include "support/hostile_7z.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace calvaro;
using namespace calvaro::test;

namespace {

// Sizes are counted in bytes, so 64 * kKiB is 65536 and 64 * kMiB is 67108864; the limit cases
// below sit on either side of that 64 MiB figure.
constexpr std::uint32_t kKiB = 1024;
constexpr std::uint32_t kMiB = 1024 * kKiB;
// A small history that a plain history.dat run turns into a list, so that every archive case packs
// the same text.
const std::string kHistory = "$info=a,\n$bio\nA (c) 1\n";
const std::vector<std::string> kNames = {"history.dat"};
// The second coder of the "LZMA2 then BCJ" case, which must be read like a single-coder archive.
const SevenZipCoderBytes kBcj = {std::string("\x03\x03\x01\x03", 4), ""};

SevenZipFolderBytes lzma_folder(std::uint32_t dictionary)
{
    // A folder is its coders, the bytes they unpack and the text those bytes must give; only the
    // dictionary claim varies between calls.
    return {{lzma_coder(dictionary)}, lzma_packed(kHistory), kHistory};
}

SevenZipFolderBytes lzma2_folder(unsigned char dictionary_code)
{
    return {{lzma2_coder(dictionary_code)}, lzma2_packed(kHistory), kHistory};
}

std::vector<std::string> many_names(std::size_t count)
{
    // The list starts with "history.dat" so the member to read is always present, and `count` is
    // the total; a count of 0 or 1 still gives that one name.
    std::vector<std::string> names = kNames;
    for (std::size_t i = 1; i < count; ++i)
        names.push_back("f" + std::to_string(i));
    return names;
}

// A copy of the archive with one byte changed.
std::string poked(std::string archive, std::size_t at)
{
    // XOR with 0x55 changes every byte value, so the copy always differs at `at`.
    archive[at] = static_cast<char>(archive[at] ^ 0x55);
    return archive;
}

class SevenZipHeadersTest : public ConversionTest {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp();
        // Each test writes its archive here, so a run leaves only history.7z and the list in the
        // folder.
        host_.settings_.HistPath = dir_.file("history.7z");
    }
};

}  // namespace

TEST_F(SevenZipHeadersTest, ClaimsBeyondAHistoryArchiveAreRefusedAndTheEarlierListStays)
{
    using Form = SevenZipHeaderForm;
    // A folder whose LZMA2 coder is followed by a coder for the ARM64 case; its packed data is
    // valid, so only the method is refused.
    const std::string to_arm64 =
        sevenzip_archive({{lzma2_coder(12), {"\x0a", ""}}, lzma2_packed(kHistory), kHistory}, kNames, Form::Plain);
    // Sound archives in both header forms that the damage cases below change a byte at a time.
    const std::string plain = sevenzip_archive(lzma_folder(64 * kKiB), kNames, Form::Plain);
    const std::string encoded = sevenzip_archive(lzma_folder(64 * kKiB), kNames, Form::Encoded);
    const struct {
        const char* what;
        std::string archive;
        std::string reason;
    } cases[] = {
        {"LZMA claims 1.5 GiB", sevenzip_archive(lzma_folder(1536 * kMiB), kNames, Form::Plain), kTooMuchMemory},
        {"LZMA claims 4 GiB", sevenzip_archive(lzma_folder(0xFFFFFFFF), kNames, Form::Plain), kTooMuchMemory},
        {"LZMA claims 1.5 GiB, in a packed header", sevenzip_archive(lzma_folder(1536 * kMiB), kNames, Form::Encoded),
         kTooMuchMemory},
        {"LZMA claims 4 GiB, in a packed header", sevenzip_archive(lzma_folder(0xFFFFFFFF), kNames, Form::Encoded),
         kTooMuchMemory},
        {"the header's own LZMA claims 4 GiB",
         sevenzip_archive(lzma_folder(64 * kKiB), kNames, Form::Encoded, lzma_coder(0xFFFFFFFF)), kTooMuchMemory},
        {"LZMA claims a byte over 64 MiB", sevenzip_archive(lzma_folder(64 * kMiB + 1), kNames, Form::Plain),
         kTooMuchMemory},
        {"LZMA2 claims 4 GiB", sevenzip_archive(lzma2_folder(40), kNames, Form::Encoded), kTooMuchMemory},
        {"PPMd claims a 3.75 GiB model",
         sevenzip_archive({{ppmd_coder(6, 0xF0000000)}, std::string(16, '\0'), kHistory}, kNames, Form::Plain),
         kTooMuchMemory},
        {"ARM64 after LZMA2", to_arm64, "it is packed with ARM64, a method Calvaro cannot unpack"},
        {"Zstandard", sevenzip_archive({{{"\x04\xf7\x11\x01", ""}}, kHistory, kHistory}, kNames, Form::Encoded),
         "it is packed with Zstandard, a method Calvaro cannot unpack"},
        {"ARM after Deflate",
         sevenzip_archive({{{"\x04\x01\x08", ""}, {"\x03\x03\x05\x01", ""}}, kHistory, kHistory}, kNames, Form::Plain),
         "it is packed with Deflate and ARM together, which Calvaro cannot unpack"},
        {"10001 files", sevenzip_archive(lzma_folder(64 * kKiB), many_names(10001), Form::Plain), kTooManyMembers},
        {"10001 files, in a packed header", sevenzip_archive(lzma_folder(64 * kKiB), many_names(10001), Form::Encoded),
         kTooManyMembers},
        {"the signature header's CRC", poked(plain, 8), "its header is damaged"},
        {"the plain header's CRC", with_start_crc(poked(plain, 28)), "its header is damaged"},
        {"a byte of the plain header", poked(plain, plain.size() - 20), "its header is damaged"},
        {"the unpacked header's CRC", with_crcs(poked(encoded, encoded.size() - 3)), "its header is damaged"},
        {"a header past the end", with_start_crc(poked(plain, 19)), "the archive is damaged or cut short"},
        {"a header of 17 MB", with_start_crc(std::string(plain).replace(20, 4, std::string("\0\0\x10\x01", 4))),
         kTooMuchMemory},
    };
    // The list is rewritten before every case, so the check after the error shows that this
    // refusal left it alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(host_.settings_.HistPath, c.archive);
        write_file(host_.settings_.LCDPath, "earlier list\r\n");
        // The message must end in ": " and the case's reason, after the archive's name.
        expect_file_error(host_.settings_.HistPath, ": " + c.reason);
        EXPECT_EQ(read_file(host_.settings_.LCDPath), "earlier list\r\n");
        // A refusal must leave no partial or temporary file behind beside the archive and the
        // list.
        EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.7z", "list.lcd"}));
    }
}

TEST_F(SevenZipHeadersTest, ArchivesThatClaimWhatTheyMayAreRead)
{
    using Form = SevenZipHeaderForm;
    // The list a plain history.dat gives, made once; HistPath is set back so the cases below read
    // the archive.
    const std::string expected = [&] {
        write_file(dir_.file("history.dat"), kHistory);
        host_.settings_.HistPath = dir_.file("history.dat");
        EXPECT_EQ(host_.run(), RunOutcome::Done);
        host_.settings_.HistPath = dir_.file("history.7z");
        return read_file(host_.settings_.LCDPath);
    }();
    const struct {
        const char* what;
        std::string archive;
    } cases[] = {
        {"LZMA, 64 KiB", sevenzip_archive(lzma_folder(64 * kKiB), kNames, Form::Plain)},
        {"LZMA, 48 MiB, in a packed header", sevenzip_archive(lzma_folder(48 * kMiB), kNames, Form::Encoded)},
        {"LZMA, 64 MiB, the most allowed", sevenzip_archive(lzma_folder(64 * kMiB), kNames, Form::Plain)},
        {"LZMA2, 16 MiB (7-Zip's default)", sevenzip_archive(lzma2_folder(24), kNames, Form::Encoded)},
        {"LZMA2 then BCJ",
         sevenzip_archive({{lzma2_coder(12), kBcj}, lzma2_packed(kHistory), kHistory}, kNames, Form::Encoded)},
        {"10000 files", sevenzip_archive(lzma_folder(64 * kKiB), many_names(10000), Form::Encoded)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(host_.settings_.HistPath, c.archive);
        // Removes the previous case's list, so a match below can only come from this run.
        std::remove(host_.settings_.LCDPath.c_str());
        // The 64 MiB and 10000-file cases are the largest claims allowed, one step under the
        // refused cases of the test above.
        EXPECT_EQ(host_.run(), RunOutcome::Done);
        EXPECT_EQ(read_file(host_.settings_.LCDPath), expected);
    }
}

// LZMA data that cannot be unpacked: libarchive's "Decompression failed(9)"
// is said as a reason, of the member.
TEST_F(SevenZipHeadersTest, DamagedDataIsSaidToBeDamaged)
{
    std::string packed = lzma_packed(kHistory);
    packed[0] = '\xff';  // LZMA's range coder starts with a 0
    write_file(host_.settings_.HistPath,
               sevenzip_archive({{lzma_coder(64 * kKiB)}, packed, kHistory}, kNames, SevenZipHeaderForm::Encoded));
    write_file(host_.settings_.LCDPath, "earlier list\r\n");
    // This failure comes while unpacking, so the message names the member after the archive,
    // unlike the header refusals above.
    expect_file_error(host_.settings_.HistPath + ": history.dat", ": its data is damaged");
    EXPECT_EQ(read_file(host_.settings_.LCDPath), "earlier list\r\n");
}

// The headers are someone else's bytes: an archive cut anywhere, or with any
// byte of its headers changed, is refused or read, and never read past.
TEST(SevenZipHeaders, EveryCutAndEveryChangedHeaderByteIsRefusedOrRead)
{
    TempDir dir;
    const std::string path = dir.file("cut.7z");
    for (const auto form : {SevenZipHeaderForm::Plain, SevenZipHeaderForm::Encoded}) {
        // Three members keep the file list in the header short, so every byte of it can be
        // changed.
        const std::string archive = sevenzip_archive(lzma_folder(64 * kKiB), many_names(3), form);
        // The header sits at the end of the archive; its size is stored from byte 20 low byte
        // first, and since it is under 256 that byte alone gives it.
        const std::size_t header = archive.size() - static_cast<unsigned char>(archive[20]);  // under 256 bytes
        std::vector<std::string> damaged;
        // Every prefix of the archive, from empty to one byte short.
        for (std::size_t size = 0; size < archive.size(); ++size)
            damaged.push_back(archive.substr(0, size));
        // Each header byte is set to five values that cover zero, small, sign-edge and all-ones.
        for (std::size_t at = header; at < archive.size(); ++at)
            for (const char value : {'\0', '\x01', '\x7f', '\x80', '\xff'}) {
                std::string changed = archive;
                changed[at] = value;
                // The CRCs are mended so that the change reaches the header parser instead of
                // stopping at the checksum check.
                damaged.push_back(with_crcs(changed));
            }
        for (const std::string& bytes : damaged) {
            write_file(path, bytes);
            InputFile file(path);
            // Only an ArchiveFault is allowed; any other exception fails the test, and a read past
            // the buffer is left for a memory checker to catch.
            try {
                check_sevenzip_headers(file);
            } catch (const ArchiveFault&) {
            }
        }
    }
}
