// calvaro-cli on archived histories that Debian's zip, 7z and gzip made (the
// fixture archives.make): the list of the history inside, --member, standard
// input, the preview, and bad archives refused as file errors. Portable: the
// Windows build runs it under Wine on the same archives.

#include "cli/exit_status.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

// The archives' folder ends in a slash, so each case's archive name is appended directly, and
// every expected progress line and error message begins with this path.
const std::string kArchives = CALVARO_TEST_ARCHIVES "/";
const std::string kExamples = CALVARO_EXAMPLES;
// The two ways a run ends: the modern history.xml example yields 3 records and passes over 2
// software-list biographies, while the classic history.dat example yields 12 records; each case's
// progress is its member name followed by one of these.
const std::string kModernDone = "Processing finished! (3 records created, 2 software-list biographies passed over)\n";
const std::string kClassicDone = "Processing finished! (12 records created)\n";

TEST(CliArchive, TheHistoryInsideGivesItsListAndTheProgressNamesIt)
{
    // Each case gives the options placed before the archive, the archive's name, the whole of
    // standard error expected after the folder, and the example list that the output must equal
    // byte for byte.
    const struct {
        std::vector<std::string> options;
        const char* archive;
        std::string progress;  // standard error, after the archives' folder
        std::string list;      // the example list it gives
    } cases[] = {
        {{}, "deflated.zip", "deflated.zip: history.xml: " + kModernDone, "/modern/list.lcd"},
        {{}, "stored.zip", "stored.zip: history.dat: " + kClassicDone, "/list.lcd"},
        {{}, "zip64.zip", "zip64.zip: history.xml: " + kModernDone, "/modern/list.lcd"},
        {{}, "history.7z", "history.7z: history.xml: " + kModernDone, "/modern/list.lcd"},
        {{}, "history.dat.gz", "history.dat.gz: " + kClassicDone, "/list.lcd"},
        {{}, "both.zip", "both.zip: xml/History.xml: " + kModernDone, "/modern/list.lcd"},
        {{"--member", "dats/HISTORY.DAT"}, "both.zip", "both.zip: dats/HISTORY.DAT: " + kClassicDone, "/list.lcd"},
        {{"--member=a/history.xml"},
         "two-history.zip",
         "two-history.zip: a/history.xml: " + kModernDone,
         "/modern/list.lcd"},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, so one case's list cannot satisfy another's check; the
        // arguments are options, then archive, then list path.
        TempDir dir;
        std::vector<std::string> args = c.options;
        args.push_back(kArchives + c.archive);
        args.push_back(dir.file("list.lcd"));
        const CliOutcome run = run_cli(args);
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << c.archive << ": " << run.err;
        // For .zip and .7z the progress names the archive and then the member; the .gz case names
        // only the archive, since it has no members.
        EXPECT_EQ(run.err, kArchives + c.progress) << c.archive;
        EXPECT_EQ(read_file(dir.file("list.lcd")), read_file(kExamples + c.list)) << c.archive;
    }
}

// Every run uses --force over an earlier list with CRLF endings, so a failure must leave that list
// unchanged and no other name, such as a temporary file, in the folder.
TEST(CliArchive, BadArchivesAreFileErrorsThatKeepTheEarlierList)
{
    const struct {
        std::vector<std::string> options;
        const char* archive;
        std::string message;  // standard error, the archives' folder standing for "@"
    } cases[] = {
        {{},
         "encrypted.zip",
         "Cannot read the history file \"@encrypted.zip: history.dat\": it is encrypted, and only archives without "
         "a password can be read"},
        {{},
         "encrypted.7z",
         "Cannot read the history file \"@encrypted.7z: history.dat\": it is encrypted, and only archives without a "
         "password can be read"},
        {{},
         "deflate64.zip",
         "Cannot read the history file \"@deflate64.zip: history.dat\": it is packed with Deflate64, which is not "
         "read; a history archive is packed with Deflate, BZip2, LZMA or PPMd"},
        {{}, "truncated.gz", "Cannot read the history file \"@truncated.gz\": it is cut short (truncated gzip input)"},
        {{}, "truncated.7z", "Cannot read the history file \"@truncated.7z\": the archive is damaged or cut short"},
        {{}, "crc.gz", "Cannot read the history file \"@crc.gz\": its CRC does not match its data, which is damaged"},
        {{},
         "many.zip",
         "Cannot read the history file \"@many.zip\": it holds no history file (history.xml, history.dat or another "
         ".xml or .dat file); its files: file01.txt, file02.txt, file03.txt, file04.txt, file05.txt, file06.txt, "
         "file07.txt, file08.txt, file09.txt, file10.txt and 2 more"},
        {{},
         "two-history.zip",
         "Cannot read the history file \"@two-history.zip\": it holds more than one history.xml: a/history.xml and "
         "b/HISTORY.xml; name the one to read with calvaro-cli --member"},
        {{"--member", "history.xml"},
         "both.zip",
         "Cannot read the history file \"@both.zip\": it holds no member named \"history.xml\"; its files: "
         "readme.txt, dats/HISTORY.DAT and xml/History.xml"},
        {{},
         "bad-xml.zip",
         "Cannot read the history file \"@bad-xml.zip: history.xml\": line 3, column 17: mismatched tag"},
        {{},
         "entity-chain.xml.gz",
         "Cannot read the history file \"@entity-chain.xml.gz\": line 3, column 13: it declares entities, which a "
         "history file never does"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        write_file(dir.file("list.lcd"), "earlier list\r\n");
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--force", kArchives + c.archive, dir.file("list.lcd")});
        const CliOutcome run = run_cli(args);
        EXPECT_EQ(run.status, code(ExitStatus::FileError)) << c.archive;
        // Only the first '@' is replaced, and each message has exactly one, at the start of the
        // quoted path: "@crc.gz" becomes the archives' folder followed by crc.gz.
        std::string message = "calvaro-cli: " + c.message + "\n";
        message.replace(message.find('@'), 1, kArchives);
        EXPECT_EQ(run.err, message) << c.archive;
        EXPECT_EQ(read_file(dir.file("list.lcd")), "earlier list\r\n") << c.archive;
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"list.lcd"}) << c.archive;
    }
}

// Packed data overwritten with 16 bytes of 0xFF: the message names the file
// and says its data is damaged, in the same words for each form.
TEST(CliArchive, DamagedDataIsSaidToBeDamaged)
{
    const std::string zip = read_file(kArchives + "deflated.zip");
    // A zip local header is 30 fixed bytes followed by the file name (its length at offset 26) and
    // the extra field (its length at offset 28), so this sum is where the first member's packed
    // data starts.
    const auto zip_data = static_cast<std::size_t>(30 + little_endian(zip, 26, 2) + little_endian(zip, 28, 2));
    const struct {
        const char* archive;
        std::string named;  // after the test's folder
        std::size_t at;     // where the damage starts
    } cases[] = {
        // Far into the member's data, the damage unpacks to more bytes than the
        // member holds, which libarchive tells by the sizes.
        {"deflated.zip", "deflated.zip: history.xml",
         zip_data + static_cast<std::size_t>(little_endian(zip, 18, 4) * 7 / 8)},
        {"history.7z", "history.7z: history.xml", 32 + 100},
        {"history.xml.gz", "history.xml.gz", read_file(kArchives + "history.xml.gz").size() / 2},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::string bytes = read_file(kArchives + c.archive);
        // The overwrite keeps the size unchanged, which requires that each case's start plus 16
        // still lies inside the file.
        bytes.replace(c.at, 16, 16, '\xFF');
        write_file(dir.file(c.archive), bytes);
        write_file(dir.file("list.lcd"), "earlier list\r\n");
        // The damaged copy is read from the test's folder, so the expected message names
        // dir.file(c.named) and not the archives' folder.
        const CliOutcome run = run_cli({"--force", dir.file(c.archive), dir.file("list.lcd")});
        EXPECT_EQ(run.status, code(ExitStatus::FileError)) << c.archive;
        // All three forms must give the same wording, with the member named for zip and 7z just as
        // in the progress line.
        EXPECT_EQ(run.err,
                  "calvaro-cli: Cannot read the history file \"" + dir.file(c.named) + "\": its data is damaged\n");
        EXPECT_EQ(read_file(dir.file("list.lcd")), "earlier list\r\n") << c.archive;
    }
}

// Misuse of --member is a usage error rather than a file error, and the earlier list stays as it
// was.
TEST(CliArchive, MemberIsForZipAnd7zArchivesOnly)
{
    TempDir dir;
    write_file(dir.file("list.lcd"), "earlier list\r\n");
    const std::string plain = kExamples + "/history.dat";
    const struct {
        std::vector<std::string> args;
        std::string message;  // what standard error holds
    } cases[] = {
        {{"--member", "history.dat", plain},
         "calvaro-cli: --member names a member of a .zip or .7z archive, but the history file \"" + plain +
             "\" is a plain file\n"},
        {{"--member", "history.dat", kArchives + "history.dat.gz"},
         "calvaro-cli: --member names a member of a .zip or .7z archive, but the history file \"" + kArchives +
             "history.dat.gz\" is a .gz file\n"},
        {{"--member=", kArchives + "both.zip"}, "the member's name is empty"},
        {{"--member", "a", "--member", "b", kArchives + "both.zip"}, "--member can be given only once"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // --force and the list are appended after each case's own arguments, so the history path
        // stays right after the options.
        args.insert(args.end(), {"--force", dir.file("list.lcd")});
        const CliOutcome run = run_cli(args);
        EXPECT_EQ(run.status, code(ExitStatus::Usage)) << c.message;
        // Only a substring is checked, because the last two cases give just the core of their
        // message.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(read_file(dir.file("list.lcd")), "earlier list\r\n");
    }
}

// With "-" as both history and list, the history is read from standard input and the list goes to
// standard output.
TEST(CliArchive, StandardInputTakesTheFirstHistoryFileOfAZipAndNoSevenZip)
{
    const CliOutcome zip = run_cli({"-", "-"}, read_file(kArchives + "both.zip"));
    EXPECT_EQ(zip.status, code(ExitStatus::Done)) << zip.err;
    // From standard input both.zip yields dats/HISTORY.DAT, its first history file, whereas read
    // from a file it yields xml/History.xml, as the first test shows.
    EXPECT_EQ(zip.err, "-: dats/HISTORY.DAT: " + kClassicDone);
    EXPECT_EQ(zip.out, read_file(kExamples + "/list.lcd"));

    // --quiet drops the progress line, so only the output is compared.
    const CliOutcome gz = run_cli({"--quiet", "-", "-"}, read_file(kArchives + "history.xml.gz"));
    EXPECT_EQ(gz.status, code(ExitStatus::Done)) << gz.err;
    EXPECT_EQ(gz.out, read_file(kExamples + "/modern/list.lcd"));

    // A .7z on standard input is a file error, and nothing is written to standard output.
    const CliOutcome seven = run_cli({"-", "-"}, read_file(kArchives + "history.7z"));
    EXPECT_EQ(seven.status, code(ExitStatus::FileError));
    EXPECT_EQ(seven.err, "calvaro-cli: Cannot read the history file \"-\": a .7z archive must be read from a file\n");
    EXPECT_EQ(seven.out, "");
}

TEST(CliArchive, PreviewAndWarningNameTheMember)
{
    // A fixed 4-row, 16-column preview of the record cafedash; the run on the plain history.xml is
    // the reference that the archived copies must match exactly.
    const std::vector<std::string> geometry = {"--rows", "4", "--columns", "16"};
    const auto preview = [&geometry](const std::vector<std::string>& more) {
        std::vector<std::string> args = {"--preview", "cafedash"};
        args.insert(args.end(), geometry.begin(), geometry.end());
        args.insert(args.end(), more.begin(), more.end());
        return run_cli(args);
    };
    const CliOutcome plain = preview({kExamples + "/modern/history.xml"});
    // ASSERT rather than EXPECT, because a failed reference run would make the later comparisons
    // meaningless.
    ASSERT_EQ(plain.status, code(ExitStatus::Done)) << plain.err;
    for (const std::vector<std::string>& archived :
         {std::vector<std::string>{kArchives + "history.7z"},
          std::vector<std::string>{"--member", "xml/History.xml", kArchives + "both.zip"}}) {
        const CliOutcome run = preview(archived);
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
        EXPECT_EQ(run.out, plain.out) << archived.back();
    }
    // A name with no record ends as NotDone, and the message quotes the archive together with its
    // member.
    const CliOutcome missing = run_cli({"--preview", "nosuchgame", kArchives + "deflated.zip"});
    EXPECT_EQ(missing.status, code(ExitStatus::NotDone));
    EXPECT_EQ(missing.err, "calvaro-cli: No record in the history file \"" + kArchives +
                               "deflated.zip: history.xml\" has the name \"nosuchgame\".\n");

    TempDir dir;
    // --quiet keeps the warning, which is still printed; here it names text.dat, a .dat member
    // other than history.dat that was picked as the history.
    const CliOutcome empty = run_cli({"--quiet", kArchives + "no-biography.zip", dir.file("list.lcd")});
    EXPECT_EQ(empty.status, code(ExitStatus::Done));
    EXPECT_EQ(empty.err, "calvaro-cli: warning: no game biography was found in the history file \"" + kArchives +
                             "no-biography.zip: text.dat\"\n");
}

}  // namespace
}  // namespace calvaro::test
