// The peak memory of calvaro-cli as a whole process on archives that ask for
// much of it: what zlib, libarchive, liblzma and expat hold counts too, which
// a count of operator new never sees. Each case runs the program in a child
// process and reads its peak resident memory from getrusage. A build with
// sanitizers reserves memory of its own, so these tests are built only
// without them (scripts/test makes such a build).

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    const std::string plain = dir_.file("unpacked.dat");
    const std::string make =
        "{ printf '$info=a,\\n$bio\\nA (c) 1\\n'; yes 'a line passed over' | head -c 67108864; } > '" + plain +
        "' && gzip -c '" + plain + "' > '" + dir_.file("history.dat.gz") + "' && zip -q -j '" +
        dir_.file("history.zip") + "' '" + plain + "' && rm '" + plain + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    for (const char* archive : {"history.dat.gz", "history.zip"}) {
        const CliOutcome run = convert(dir_.file(archive));
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << archive << ": " << run.err;
        EXPECT_LT(run.peak_kib, 16 * kMiBInKiB) << archive;
        EXPECT_NE(read_file(list_), kEarlierList) << archive;
    }
}

}  // namespace
}  // namespace calvaro::test
