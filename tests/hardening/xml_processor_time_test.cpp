// The processor time of calvaro-cli on a history.xml whose one token, a
// comment, spans 64 MB. An expat that parses such a token again for every
// chunk that adds to it (as expat did before its reparse deferral) takes time
// that grows with the square of the token's size: 44 s of processor time
// here, and 12 s for 32 MB, where a current expat takes under one. The child
// runs under a generous limit on its processor time, which ends a quadratic
// parse long before it finishes, and nothing is timed.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

TEST(XmlProcessorTime, ACommentOfSixtyFourMegabytesIsParsedInLinearTime)
{
    TempDir dir;
    const std::string history = dir.file("history.xml.gz");
    const std::string make = "{ printf '<?xml version=\"1.0\"?>\\n<history>\\n<!--'; "
                             "yes 'a line of a long comment' | head -c 67108864; "
                             "printf -- '-->\\n<entry><systems><system name=\"a\"/></systems>"
                             "<text>Long Comment (c) 1990 Maker.</text></entry>\\n</history>\\n'; } | gzip -c > '" +
                             history + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    CliStart start;
    start.cpu_seconds = 20;
    const CliOutcome run = CliProcess({"--quiet", history, dir.file("list.lcd")}, start).wait();
    ASSERT_EQ(run.signal, 0) << "ended by a signal, past its processor time or otherwise";
    ASSERT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_NE(read_file(dir.file("list.lcd")).find("A,Long Comment\r\n"), std::string::npos);
}

}  // namespace
}  // namespace calvaro::test
