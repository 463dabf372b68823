// The peak memory of calvaro-cli as a whole process on archives that ask for
// much of it: what zlib, libarchive, liblzma and expat hold counts too, which
// a count of operator new never sees. Each case runs the program in a child
// process and reads its peak resident memory from getrusage. A build with
// sanitizers reserves memory of its own, so these tests are built only
// without them (scripts/test makes such a build).

#include "cli/exit_status.hpp"
#include "conversion/history/archive/archive_limits.hpp"
#include "process.hpp"
#include "support/hostile_7z.hpp"
#include "support/hostile_zip.hpp"
#include "support/padded_history.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

constexpr long kMiBInKiB = 1024;

class ArchiveMemory : public ::testing::Test {
protected:
    // Runs calvaro-cli on the history, over a list file that stands already.
    CliOutcome convert(const std::string& history)
    {
        write_file(list_, kEarlierList);
        return CliProcess({"--quiet", "--force", history, list_}).wait();
    }

    static constexpr const char* kEarlierList = "earlier list\r\n";
    TempDir dir_;
    const std::string list_ = dir_.file("list.lcd");
};

// A deflated .zip and a .gz that unpack to 64 MB are read as streams.
TEST_F(ArchiveMemory, DeflatedArchivesStayWithinSixteenMegabytes)
{
    ASSERT_TRUE(write_padded_archives(dir_, 64 * 1024 * 1024));
    for (const char* archive : {"history.dat.gz", "history.zip"}) {
        const CliOutcome run = convert(dir_.file(archive));
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << archive << ": " << run.err;
        EXPECT_LT(run.peak_kib, 16 * kMiBInKiB) << archive;
        EXPECT_NE(read_file(list_), kEarlierList) << archive;
    }
}

// 7-Zip's LZMA and PPMd zips of a history that unpacks to 256 MB, with the
// dictionary or the model that their data claims patched to 4 GiB or 256 MB:
// refused before libarchive makes a decoder, and the list stays.
TEST_F(ArchiveMemory, AHugeDictionaryOrModelIsRefusedWithinNinetySixMegabytes)
{
    const std::string plain = dir_.file("history.dat");
    write_padded_history(plain, 256 * 1024 * 1024);
    const struct {
        const char* method;
        std::string patch;  // written over the member's data
        std::size_t at;
    } cases[] = {
        {"LZMA", "\xff\xff\xff\xff", 5},  // the dictionary, after the version and the properties' size
        {"PPMd", "\xf5\x0f", 0},          // a model of 256 MB
    };
    for (const auto& c : cases) {
        const std::string zip = dir_.file(std::string(c.method) + ".zip");
        const std::string pack = "cd '" + dir_.path().string() + "' && 7z a -bd -bso0 -mx=1 -tzip -mm=" + c.method +
                                 " '" + zip + "' history.dat";
        ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
        patch_first_member(zip, c.at, c.patch);
        const CliOutcome run = convert(zip);
        EXPECT_EQ(run.status, code(ExitStatus::FileError)) << c.method << ": " << run.err;
        EXPECT_NE(run.err.find("more than 64 MB of memory"), std::string::npos) << run.err;
        EXPECT_LT(run.peak_kib, 96 * kMiBInKiB) << c.method;
        EXPECT_EQ(read_file(list_), kEarlierList) << c.method;
    }
}

// libarchive keeps an entry for every member of a .zip's central directory;
// the members are counted before it reads them.
TEST_F(ArchiveMemory, ManyMembersStayWithinTwentyFourMegabytes)
{
    for (const std::uint64_t members : {100000u, 1000000u}) {
        const std::string zip = dir_.file("many.zip");
        ZipLayout layout;
        layout.empty_members = members;
        write_zip(zip, {{"history.dat", 0, "$info=a,\n$bio\nA (c) 1\n"}}, layout);
        const CliOutcome run = convert(zip);
        EXPECT_EQ(run.status, code(ExitStatus::FileError)) << members << ": " << run.err;
        EXPECT_NE(run.err.find("more than 10000 files"), std::string::npos) << run.err;
        EXPECT_LT(run.peak_kib, 24 * kMiBInKiB) << members;
        EXPECT_EQ(read_file(list_), kEarlierList) << members;
    }
}

// .7z archives whose LZMA dictionary claims 1.5 or 4 GiB, under a plain header
// and under a packed one, are refused before libarchive allocates it. Their
// 160 MB of data would fill as much of the dictionary: read, they would hold it.
TEST_F(ArchiveMemory, SevenZipArchivesClaimingHugeDictionariesAreRefusedWithinNinetySixMegabytes)
{
    std::vector<std::string> archives;
    {
        std::string history = "$info=a,\n$bio\nA (c) 1\n";
        history.reserve(history.size() + 160 * 1024 * 1024);
        while (history.size() < 160 * 1024 * 1024)
            history += "a line passed over\n";
        const std::string packed = lzma_packed(history);
        for (const std::uint32_t dictionary : {std::uint32_t{1536} << 20, std::uint32_t{0xFFFFFFFF}}) {
            for (const auto form : {SevenZipHeaderForm::Plain, SevenZipHeaderForm::Encoded}) {
                archives.push_back(dir_.file("claims" + std::to_string(archives.size()) + ".7z"));
                write_file(archives.back(),
                           sevenzip_archive({{lzma_coder(dictionary)}, packed, history}, {"history.dat"}, form));
            }
        }
    }
    // The child starts with the peak its parent had when it forked: the
    // history made here is gone by then.
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        const CliOutcome run = convert(archive);
        EXPECT_EQ(run.status, code(ExitStatus::FileError)) << run.err;
        EXPECT_NE(run.err.find(kTooMuchMemory), std::string::npos) << run.err;
        EXPECT_LT(run.peak_kib, 96 * kMiBInKiB);
        EXPECT_EQ(read_file(list_), kEarlierList);
    }
}

// A real 7-Zip archive whose LZMA2 dictionary is 32 MiB (7-Zip keeps it for
// data of more than 24 MiB) is read within 16 MB and its dictionary.
TEST_F(ArchiveMemory, SevenZipArchiveIsReadWithinSixteenMegabytesAndItsDictionary)
{
    const std::string plain = dir_.file("history.dat");
    const std::string archive = dir_.file("history.7z");
    write_padded_history(plain, 26 * 1024 * 1024);
    const std::string make = "7z a -bd -bso0 -m0=LZMA2:d=32m '" + archive + "' '" + plain + "' && rm '" + plain +
                             "' && 7z l -slt '" + archive + "' | grep -q '^Method = LZMA2:25$'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const CliOutcome run = convert(archive);
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_LT(run.peak_kib, (16 + 32) * kMiBInKiB);
    EXPECT_NE(read_file(list_), kEarlierList);
}

}  // namespace
}  // namespace calvaro::test
