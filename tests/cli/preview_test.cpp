// calvaro-cli --preview: the display for the records of one name, in a frame.

#include "cli/exit_status.hpp"
#include "cli/preview.hpp"
#include "process.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace calvaro::test {
namespace {

using cli::code;
using cli::ExitStatus;

// Three records in one history: moonracj is a name of the first and of the third record, so a
// preview of it shows two frames. Only the first record has an empty line after $bio.
const std::string kHistory = "$info=moonrace,moonracj,\n$bio\n\nMoon Racer (c) 1981 Example Corp.\n$end\n"
                             "$info=other,\n$bio\nOther Game (c) 1990 Someone.\n$end\n"
                             "$info=moonracj,\n$bio\nMoon Racer J\n$end\n";

TEST(CliPreview, EveryRecordWithTheNameInFileOrder)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kHistory);
    write_file(dir.file("list.lcd"), "earlier list\r\n");
    // a to z without regard to case; two records have the name.
    const CliOutcome run = run_cli({"--preview", "MoonRacJ", "--columns", "16", dir.file("history.dat")});
    EXPECT_EQ(run.status, code(ExitStatus::Done)) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "MOONRACE,MOONRACJ\n"
                       "+----------------+\n"
                       "|Moon Racer      |\n"
                       "|(c) 1981 Example|\n"
                       "+----------------+\n"
                       "MOONRACJ\n"
                       "+----------------+\n"
                       "|Moon Racer J    |\n"
                       "|No mfg/vendor in|\n"
                       "+----------------+\n");
    EXPECT_EQ(read_file(dir.file("list.lcd")), "earlier list\r\n");  // no list is written

    // The history can come from standard input, as for a run.
    const CliOutcome piped = run_cli({"--preview", "other", "--columns", "12", "-"}, kHistory);
    EXPECT_EQ(piped.status, code(ExitStatus::Done)) << piped.err;
    EXPECT_EQ(piped.out, "OTHER\n+------------+\n|Other Game  |\n|(c) 1990 Som|\n+------------+\n");
}

TEST(CliPreview, NoMatchAndRefusals)
{
    TempDir dir;
    write_file(dir.file("history.dat"), kHistory);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ExitStatus status;
        std::string err;
    };
    // moonrac begins both names of the first record yet matches neither, so a name has to match
    // whole, not as a prefix.
    const Case cases[] = {
        {"no record has the name",
         {"--preview", "moonrac", dir.file("history.dat")},
         ExitStatus::NotDone,
         "calvaro-cli: No record in the history file \"" + dir.file("history.dat") + "\" has the name \"moonrac\".\n"},
        {"a geometry a run refuses",
         {"--preview", "other", "--rows", "1", "--columns", "1", dir.file("history.dat")},
         ExitStatus::NotDone,
         "calvaro-cli: The LCD is too small: 1 column, and 1 row needs at least 2.\n"},
        {"no history file",
         {"--preview", "other", dir.file("missing.dat")},
         ExitStatus::NotDone,
         "calvaro-cli: The history.dat file does not exist!\n"},
    };
    // Each refusal writes nothing to standard output, not even a frame's heading.
    for (const auto& c : cases) {
        const CliOutcome run = run_cli(c.args);
        EXPECT_EQ(run.status, code(c.status)) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
    }
    // A second path, as a run's list file would be, makes --preview a usage error.
    const CliOutcome with_output = run_cli({"--preview", "other", dir.file("history.dat"), dir.file("list.lcd")});
    EXPECT_EQ(with_output.status, code(ExitStatus::Usage));
}

TEST(CliPreview, ModernFilesInFourRowsAsUtf8)
{
    // The .dat and the .xml example give the same frame. In the first row each multibyte UTF-8
    // sequence takes one column, so the row spans 16 columns but more than 16 bytes. --center
    // splits the spare columns with the extra one after: "Turbo" has 11 spare columns and gets 5
    // before and 6 after, and "(c) 1996" gets 4 on each side.
    for (const char* history : {"history.dat", "history.xml"}) {
        const CliOutcome run = run_cli({"--preview", "cafedash", "--rows", "4", "--columns", "16", "--center",
                                        std::string(CALVARO_EXAMPLES "/modern/") + history});
        EXPECT_EQ(run.status, code(ExitStatus::Done)) << history << ": " << run.err;
        EXPECT_EQ(run.out, "CAFEDASH\n"
                           "+----------------+\n"
                           "|  Caf\xC3\xA9 Dash \xE2\x80\x93   |\n"
                           "|     Turbo      |\n"
                           "|    (c) 1996    |\n"
                           "|Soci\xC3\xA9t\xC3\xA9 Exemple |\n"
                           "+----------------+\n")
            << history;
    }
}

TEST(CliPreview, BytesShowAsTheirWindows1252Characters)
{
    // Each byte above 0x7F becomes the UTF-8 form of its Windows-1252 character, two or three
    // bytes long, while ASCII bytes stay as they are.
    EXPECT_EQ(cli::shown_as_utf8("A\xE9\x80\x99\xFF"), "A\xC3\xA9\xE2\x82\xAC\xE2\x84\xA2\xC3\xBF");
    // Control bytes and the five bytes Windows-1252 leaves undefined each show as one question
    // mark. The explicit length keeps the leading NUL inside the string.
    EXPECT_EQ(cli::shown_as_utf8(std::string("\x00\x1F\x7F\x81\x8D\x8F\x90\x9D", 8)), "????????");
    // Space, tilde and the no-break space 0xA0 are printable, so they are kept, 0xA0 as its two
    // UTF-8 bytes.
    EXPECT_EQ(cli::shown_as_utf8(" ~\xA0"), " ~\xC2\xA0");
}

}  // namespace
}  // namespace calvaro::test
