// calvaro-cli on a history file larger than 4 GB, made sparse so that it costs
// no disk: a 32-bit program must read it to its end, never losing count of
// where it is. Portable: the Windows builds run it under Wine.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

TEST(CliLargeFile, AHistoryFileOverFourGigabytesIsReadToItsEnd)
{
    // One game before four gigabytes and a few bytes of zeros (one long line,
    // which is passed over), one after them.
    const std::string first = "$info=first,\n$bio\n\nFirst Game (c) 1990 Maker\n\n$end\n";
    const std::string last = "\n$info=last,\n$bio\n\nLast Game (c) 1991 Other\n\n$end\n";
    constexpr std::uint64_t kHole = (std::uint64_t{4} << 30) + 3;
    TempDir dir;
    write_sparse_file(dir.file("history.dat"), first, kHole, last);
    write_file(dir.file("short.dat"), first + last);

    const CliOutcome run = run_cli({dir.file("history.dat"), dir.file("list.lcd")});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(run.err, "Processing finished! (2 records created)\n");
    // The same list as the two games give without the zeros between them.
    ASSERT_EQ(run_cli({dir.file("short.dat"), dir.file("short.lcd")}).status, code(ExitStatus::Done));
    EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(dir.file("short.lcd")));
}

}  // namespace
}  // namespace calvaro::test
