/*
 * Runs the whole conversion through the ConversionTest fixture's FakeHost and checks what it
 * writes and reports. The cases cover a worked example, how records and names lines become
 * entries, progress events, and refusals of bad settings before any file is touched. Further cases
 * cover the overwrite question, the prompt, printable names, history.xml with a DTD, and histories
 * that give no entry. convert() turns a history text into the list text. host_.run() returns a
 * RunOutcome, and each host call is recorded as a text in events_.
 */
#include "base/files.hpp"
#include "conversion/run/run.hpp"

#include "support/conversion_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace calvaro;
using calvaro::test::FakeHost;
using calvaro::test::read_file;
using calvaro::test::TempDir;
using calvaro::test::write_file;

namespace {

// One record with two names and a biography line with a "(c)" mark; in the list each upper-cased
// name is paired with the description.
const std::string kMoonRacer = "$info=moonrace,moonracj,\n$bio\n\nMoon Racer (c) 1981 Example Corp.\n\nA race.\n$end\n";

class Run : public calvaro::test::ConversionTest {};

}  // namespace

TEST_F(Run, TheWorkedExample)
{
    host_.settings_.LCDLength = 24;
    EXPECT_EQ(convert(kMoonRacer), "\\c,\r\nMOONRACE,Moon Racer,MOONRACJ,Moon Racer\r\n\\r\\n(c) 1981 Example Corp\r\n"
                                   "default,*\r\n*\\r\\nNo info available\r\n");
    host_.settings_.LCDLength = 44;
    host_.settings_.RowMode = RowMode::One;
    EXPECT_EQ(convert(kMoonRacer),
              "\\c,\r\nMOONRACE,Moon Racer,MOONRACJ,Moon Racer\r\n            (c) 1981 Example Corp\r\n"
              "default,*\r\n*\\r\\nNo info available\r\n");
}

TEST_F(Run, RecordsAndNames)
{
    host_.settings_.Header = "H";
    host_.settings_.Shared = "|";
    struct Case {
        const char* name;
        std::string history, entries;
    };
    // Each history yields only the entries between the header line and the fixed default entry. A
    // biography before any names line gets empty names. A names line found where the biography
    // line is expected becomes the description. $INFO in capitals is not a names line. Ctrl-Z
    // alone on a line before the biography line is skipped, but at the start of a line elsewhere
    // it ends the input.
    const Case cases[] = {
        {"no biography gives header and default entry only", "$info=a,\nsome text\n", ""},
        {"bio before any names line", "$bio\nT (c) M.\n", "\r\n|(c) M\r\n"},
        {"two bios share the names", "$info=a,\n$bio\nT (c) M.\n$bio\nU (c) N.\n",
         "A,T\r\n|(c) M\r\nA,U\r\n|(c) N\r\n"},
        {"no mark: never cut", "$info=a,\n$bio\n" + std::string(50, 'x') + "\n",
         "A," + std::string(50, 'x') + "\r\n|No mfg/vendor info\r\n"},
        {"names line taken as the biography line keeps the earlier names",
         "$info=a,\n$bio\n\n$info=b,\n$bio\nT (c) M.\n", "A,$info=b,\r\n|No mfg/vendor info\r\nA,T\r\n|(c) M\r\n"},
        {"$INFO is not a names line", "$INFO=b,\n$bio\nT (c) M.\n", "\r\n|(c) M\r\n"},
        {"ctrl-z on its own line before the biography line", "$info=a,\n$bio\n\x1a\nT (c) M.\n$bio\nU (c) N.\n",
         "A,T\r\n|(c) M\r\nA,U\r\n|(c) N\r\n"},
        {"file ends while looking for the biography line", "$info=a,\n$bio\nT (c) M.\n$bio\n\n\n", "A,T\r\n|(c) M\r\n"},
        {"ctrl-z ends the input", "$info=a,\n$bio\nT (c) M.\n\x1a$bio\nU (c) N.\n", "A,T\r\n|(c) M\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.history), "H,\r\n" + c.entries + "default,*\r\n*\\r\\nNo info available\r\n") << c.name;
}

TEST_F(Run, ProgressAndRuler)
{
    // The second record has an empty names line, so its progress text is "Processing " with
    // nothing after it.
    convert("$info=a,b,\n$bio\nT (c) M.\n$info=\n$bio\nU (c) N.\n");
    // Progress starts at 0 records, shows the window and the ruler, reports each record's first
    // name and the running count, and ends with "finished!" and the final count.
    const std::vector<std::string> expected{
        "what: Processing",           "count: 0 records created", "show progress",     "ruler: 1234567890123456789!",
        "what: Processing A",         "count: 1 records created", "what: Processing ", "count: 2 records created",
        "what: Processing finished!", "count: 2 records created",
    };
    EXPECT_EQ(host_.events_, expected);
    EXPECT_EQ(host_.repaints_, 4);
}

TEST_F(Run, RefusalsComeInOrderBeforeAnyFileIsTouched)
{
    write_file(dir_.file("history.dat"), kMoonRacer);
    write_file(dir_.file("old.lcd"), "old");
    std::filesystem::create_directory(dir_.file("folder"));
    struct Case {
        const char* name;
        std::string hist, lcd;
        std::optional<RowMode> rows;
        int columns;
        std::string message;
    };
    // The cases follow the order of the checks. A case that fails several checks, like the first
    // one with neither a history nor a list path, shows only the earliest message. A folder as the
    // history path counts as a missing history, and column counts of zero and below are refused
    // with the count in the message.
    const Case cases[] = {
        {"no history file, no list path", dir_.file("missing.dat"), "", RowMode::Two, 20,
         "error: The history.dat file does not exist!"},
        {"history path is a folder", dir_.file("folder"), dir_.file("old.lcd"), RowMode::Two, 20,
         "error: The history.dat file does not exist!"},
        {"empty history path", "", dir_.file("old.lcd"), RowMode::Two, 20,
         "error: The history.dat file does not exist!"},
        {"no list path", dir_.file("history.dat"), "", RowMode::Two, 20, "error: No output file path specified!"},
        {"no row count", dir_.file("history.dat"), dir_.file("old.lcd"), std::nullopt, 20,
         "error: Please select the number of LCD rows!"},
        {"one column on one row", dir_.file("history.dat"), dir_.file("old.lcd"), RowMode::One, 1,
         "error: The LCD is too small: 1 column, and 1 row needs at least 2."},
        {"zero columns", dir_.file("history.dat"), dir_.file("old.lcd"), RowMode::Four, 0,
         "error: The LCD is too small: 0 columns, and 4 rows need at least 1."},
        {"fewer than no columns", dir_.file("history.dat"), dir_.file("old.lcd"), RowMode::Two, -5,
         "error: The LCD is too small: -5 columns, and 2 rows need at least 1."},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh FakeHost, so its events_ hold only that case's refusal.
        FakeHost h;
        h.settings_.HistPath = c.hist;
        h.settings_.LCDPath = c.lcd;
        h.settings_.RowMode = c.rows;
        h.settings_.LCDLength = c.columns;
        EXPECT_EQ(h.run(), RunOutcome::Refused) << c.name;
        EXPECT_EQ(h.events_, std::vector<std::string>{c.message}) << c.name;
    }
    // old.lcd is unchanged, even though most cases named it as the list.
    EXPECT_EQ(read_file(dir_.file("old.lcd")), "old");
}

// The least columns that each row count takes are where the refusal stops,
// and the refusal names them.
TEST(RunGeometry, TheRefusalNamesTheLeastColumnsThatTheRowsNeed)
{
    struct Case {
        RowMode mode;
        int least;
        std::string one_fewer;  // the refusal with one column fewer than the least
    };
    const Case cases[] = {
        {RowMode::One, 2, "The LCD is too small: 1 column, and 1 row needs at least 2."},
        {RowMode::Two, 1, "The LCD is too small: 0 columns, and 2 rows need at least 1."},
        {RowMode::Four, 1, "The LCD is too small: 0 columns, and 4 rows need at least 1."},
    };
    for (const auto& c : cases) {
        // The least count itself is accepted and one fewer is refused: one row needs 2 columns,
        // while two and four rows need 1.
        EXPECT_EQ(geometry_refusal(c.mode, c.least), std::nullopt) << row_count(c.mode);
        EXPECT_EQ(geometry_refusal(c.mode, c.least - 1), c.one_fewer) << row_count(c.mode);
    }
}

TEST_F(Run, OverwriteQuestion)
{
    write_file(host_.settings_.LCDPath, "old");
    write_file(host_.settings_.HistPath, kMoonRacer);
    // The first question is answered No and the second is not, so the first run declines and the
    // second writes the list.
    host_.no_answers_ = {true, false};
    EXPECT_EQ(host_.run(), RunOutcome::Declined);
    EXPECT_EQ(read_file(host_.settings_.LCDPath), "old");
    // The run declines before the progress window is shown.
    EXPECT_FALSE(host_.progress_shown_);
    // The question names the list by its file name only, not the full path.
    EXPECT_EQ(host_.events_,
              std::vector<std::string>{"question: The file \"list.lcd\" already exists, is it OK to overwrite it?"});

    EXPECT_EQ(host_.run(), RunOutcome::Done);
    EXPECT_NE(read_file(host_.settings_.LCDPath), "old");
}

TEST_F(Run, ListPathNamingTheHistoryFileFailsAndKeepsIt)
{
    write_file(host_.settings_.HistPath, kMoonRacer);
    // The same file named plainly, through a "." component and, on POSIX, through a symbolic link;
    // each name must be recognised as the history file.
    std::vector<std::string> names = {host_.settings_.HistPath, dir_.file("./history.dat")};
#ifndef _WIN32
    std::filesystem::create_symlink(host_.settings_.HistPath, dir_.file("link.lcd"));
    names.push_back(dir_.file("link.lcd"));
#endif
    for (const std::string& lcd : names) {
        host_.settings_.LCDPath = lcd;
        // Each name makes run() throw FileError instead of returning an outcome, and the history
        // file keeps its bytes.
        EXPECT_THROW(host_.run(), FileError) << lcd;
        EXPECT_EQ(read_file(host_.settings_.HistPath), kMoonRacer);
    }
}

TEST_F(Run, PromptsThroughTheHostAndUnticks)
{
    host_.settings_.Prompt = true;
    // One answer: OK with the text "Edited", and "Don't prompt me again" ticked.
    host_.prompt_answers_ = {{true, "Edited", true}};
    const std::string list = convert("$info=abc,\n$bio\nA description far too long (c) 1999 A maker that is long.\n");
    EXPECT_NE(list.find("\r\nABC,Edited\r\n\\r\\n(c) 1999 A maker tha\r\n"), std::string::npos) << list;
    // The tick clears Prompt in the settings, so only the description was asked about.
    EXPECT_FALSE(host_.settings_.Prompt);
    EXPECT_EQ(host_.events_starting("prompt").size(), 1u);
}

// A game's name is the history file's bytes: the progress text and the prompt
// show it printable, the list keeps it byte for byte; a list file's name in
// the overwrite question is printable too.
TEST_F(Run, NamesShowPrintableInProgressAndPromptAndStayWholeInTheList)
{
    host_.settings_.Prompt = true;
    // The names line holds ESC, BEL and DEL bytes among its letters.
    const std::string list = convert("$info=a\x1b[2J\x07"
                                     "b\x7f,\n$bio\nA description far too long (c) 1999 A maker that is long.\n");
    // The list keeps those bytes as they are, with only the letters a to z upper-cased.
    EXPECT_NE(list.find("\nA\x1b[2J\x07"
                        "B\x7f,A description"),
              std::string::npos)
        << list;
    // In the progress text each control byte shows as "?".
    EXPECT_EQ(host_.events_starting("what: Processing A"), std::vector<std::string>{"what: Processing A?[2J?B?"});
    const std::vector<std::string> prompts = host_.events_starting("prompt");
    ASSERT_EQ(prompts.size(), 2u);  // the description and the copyright, both too long
    for (const std::string& prompt : prompts)
        EXPECT_TRUE(prompt.starts_with("prompt: A?[2J?B?|")) << prompt;
#ifndef _WIN32
    // Windows allows no control character in a file name.
    host_.settings_.LCDPath = dir_.file("list\x1b]0;x\x07.lcd");
    write_file(host_.settings_.LCDPath, "old");
    host_.no_answers_ = {true};
    EXPECT_EQ(host_.run(), RunOutcome::Declined);
    // The overwrite question shows the control bytes in the list file name as "?" too.
    EXPECT_EQ(host_.events_.back(), "question: The file \"list?]0;x?.lcd\" already exists, is it OK to overwrite it?");
#endif
}

// history.xml has no DTD. A chain of 30,000 entities, each referring to the
// next, overflowed the stack in older expats' entity recursion; it is refused
// at its first declaration, as is an internal subset that declares no entity.
// The earlier list stays, and no temporary file is left.
TEST_F(Run, AHistoryXmlWithADtdIsAFileErrorThatKeepsTheList)
{
    // Each of the 30,000 declarations refers to the next, and the last one holds plain text.
    std::string chain;
    for (int i = 0; i < 30000; ++i)
        chain += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i + 1) + ";'>";
    chain += "<!ENTITY e30000 'Chained (c) 1'>";
    const struct {
        const char* name;
        std::string subset;
        std::string reason;
    } cases[] = {
        {"a chain of entities", chain, "line 1, column 53: it declares entities, which a history file never does"},
        {"an element declaration", "\n<!ELEMENT history ANY>",
         "line 2, column 19: it has a DTD, which a history file never has"},
    };
    host_.settings_.HistPath = dir_.file("history.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(host_.settings_.HistPath, "<?xml version='1.0'?><!DOCTYPE history [" + c.subset +
                                                 "]><history><entry><systems><system name='a'/></systems>"
                                                 "<text>&e0;</text></entry></history>");
        write_file(host_.settings_.LCDPath, "earlier list\r\n");
        // The run must fail with a file error for the history path and this reason.
        expect_file_error(host_.settings_.HistPath, c.reason);
        EXPECT_EQ(read_file(host_.settings_.LCDPath), "earlier list\r\n");
        // Only the history and the earlier list remain: no temporary list file was left.
        EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.xml", "list.lcd"}));
    }
}

// A history that gives no entry (a failed download: an empty body, an HTML
// error page; software lists only) never replaces a list file that stood
// before the run, whether it would be replaced through a temporary file or
// written in place (two hard links). Where none stood, and on a stream, the
// list of no entry is written. One entry is enough to replace the list.
TEST_F(Run, AHistoryThatGivesNoEntryNeverReplacesAnEarlierList)
{
    const std::string earlier = "earlier list\r\n";
    const std::string no_entry = "\\c,\r\ndefault,*\r\n*\\r\\nNo info available\r\n";
    const std::string one_entry = "$info=a,\n$bio\nA (c) M.\n";
    const std::string one_entry_list = "\\c,\r\nA,A\r\n\\r\\n(c) M\r\ndefault,*\r\n*\\r\\nNo info available\r\n";
    struct History {
        const char* name;
        std::string bytes;
    };
    const History histories[] = {
        {"an empty file", ""},
        {"an HTML error page", "<!DOCTYPE html>\n<html><body><h1>404 Not Found</h1></body></html>\n"},
        {"software lists only", "$nes=smb,\n$bio\nSuper (c) 1985\n$end\n"},
        {"an empty history.xml", "<?xml version=\"1.0\"?>\n<history></history>\n"},
        {"one entry", one_entry},
    };
    // How the list path stands before the run: absent, a plain file, a file with a second hard
    // link, or an open stream passed in RunOptions.
    enum class Before { NoList, List, HardLinkedList, Stream };
    for (const History& h : histories) {
        for (const Before before : {Before::NoList, Before::List, Before::HardLinkedList, Before::Stream}) {
            SCOPED_TRACE(std::string(h.name) + ", case " + std::to_string(static_cast<int>(before)));
            // Each pass starts without list.lcd or other.lcd; removing a missing file is not an
            // error.
            std::filesystem::remove(dir_.file("list.lcd"));
            std::filesystem::remove(dir_.file("other.lcd"));
            write_file(dir_.file("history.dat"), h.bytes);
            if (before == Before::List || before == Before::HardLinkedList)
                write_file(dir_.file("list.lcd"), earlier);
            if (before == Before::HardLinkedList)
                std::filesystem::create_hard_link(dir_.file("list.lcd"), dir_.file("other.lcd"));
            RunOptions options;
            if (before == Before::Stream)
                options.output_stream = std::fopen(dir_.file("list.lcd").c_str(), "wb");
            RunSummary summary;
            const RunOutcome outcome = host_.run(options, &summary);
            if (options.output_stream)
                std::fclose(options.output_stream);

            // Only the one-entry history gives a record; every other history gives none.
            const bool found = h.bytes == one_entry;
            // The earlier list is kept only when no entry was found and a list file stood before
            // the run, and the run then reports Kept.
            const bool kept = !found && (before == Before::List || before == Before::HardLinkedList);
            EXPECT_EQ(outcome, kept ? RunOutcome::Kept : RunOutcome::Done);
            EXPECT_EQ(summary.records, found ? 1 : 0);
            const std::string list = read_file(dir_.file("list.lcd"));
            const std::string written = found ? one_entry_list : no_entry;
            EXPECT_EQ(list, kept ? earlier : written);
            // With a hard link, other.lcd must hold the same bytes as list.lcd, so the shared file
            // was kept or written in place, not replaced by a new file.
            EXPECT_EQ(before == Before::HardLinkedList ? read_file(dir_.file("other.lcd")) : list, list);
            EXPECT_EQ(host_.progress_what_, "Processing finished!");
        }
    }
    // Only the history and the list remain; other.lcd was removed at the start of the last pass
    // and not made again.
    EXPECT_EQ(folder_contents(), (std::set<std::string>{"history.dat", "list.lcd"}));
}
