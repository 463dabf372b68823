// The LCD preview's model: the records, the search and its count, the rows of
// the record picked with their marks and notes, and where the dialog opens.

#include "support/temp_dir.hpp"
#include "ui/preview.hpp"

#include <gtest/gtest.h>

using namespace calvaro;
using namespace calvaro::ui;
using calvaro::test::TempDir;

namespace {

// A blank line after $bio, a UTF-8 title and a "$nes=" entry, which the preview passes over. zeta
// has no "(c)". Labels show the UTF-8 letters as single Windows-1252 bytes, such as \xE9 for é.
const std::string kHistory =
    "$info=moonrace,moonracj,\n$bio\n\nMoon Racer (c) 1981 Example Corp.\n$end\n"
    "$info=cafe,\n$bio\nCaf\xC3\xA9 Super Edition Deluxe (c) 1996 Soci\xC3\xA9t\xC3\xA9.\n$end\n"
    "$nes=moonrace,\n$bio\nNES Moon (c) 1986 Someone.\n$end\n"
    "$info=zeta,\n$bio\nZeta Blaster\n$end\n"
    "$info=flag96,\n$bio\n'96 Flag Rally (c) 1996 X.\n$end\n";

// Fixture that reads kHistory into a fresh preview before each test.
class PreviewTest : public ::testing::Test {
protected:
    TempDir dir_;
    PreviewModel preview_;

    void SetUp() override
    {
        test::write_file(dir_.file("history.dat"), kHistory);
        preview_.load(dir_.file("history.dat"));
    }
};

}  // namespace

TEST_F(PreviewTest, ListsEveryRecordWithAllItsNames)
{
    ASSERT_EQ(preview_.listed_count(), 4u);  // the software list's biography is passed over
    EXPECT_EQ(preview_.status(), "4 records");
    // The blank line after $bio is skipped. The label keeps only the title before "(c)".
    EXPECT_EQ(preview_.label(0), "MOONRACE,MOONRACJ   Moon Racer");
    EXPECT_EQ(preview_.label(1), "CAFE   Caf\xE9 Super Edition Deluxe");
    EXPECT_EQ(preview_.label(2), "ZETA   Zeta Blaster");
    // An index past the list gives an empty label.
    EXPECT_EQ(preview_.label(9), "");
}

TEST_F(PreviewTest, TheSearchFiltersByAnyNameOrTheTitleAndCounts)
{
    struct Case {
        const char* text;
        std::size_t listed;
        const char* status;
    };
    // "o" matches the titles "Moon Racer" and "Café Super Edition Deluxe": 2 records. A filtered
    // count reads "n of 4", no match gives its own sentence, and an empty search lists all records
    // again.
    const Case cases[] = {
        {"moonracj", 1, "1 of 4 records"},  // a name that is not the first
        {"BLASTER", 1, "1 of 4 records"},   // a title, in any letter case
        {"CAF\xC9", 1, "1 of 4 records"},   // letters beyond ASCII too
        {"o", 2, "2 of 4 records"},        {"zzz", 0, "No record matches."}, {"", 4, "4 records"},
    };
    for (const auto& c : cases) {
        preview_.search(c.text);
        EXPECT_EQ(preview_.listed_count(), c.listed) << c.text;
        EXPECT_EQ(preview_.status(), c.status) << c.text;
    }
    preview_.search("blaster");
    // After a search, index 0 is the first match, not the first record of the file.
    EXPECT_EQ(preview_.label(0), "ZETA   Zeta Blaster");
}

TEST_F(PreviewTest, RowsWithTheirMarksAndNotes)
{
    struct Case {
        const char* name;
        std::size_t row;
        std::optional<RowMode> mode;
        int columns;
        bool center;
        std::vector<std::string> rows;
        std::vector<bool> marked;
        std::string note;
    };
    const Case cases[] = {
        {"two rows, the copyright text cut",
         0,
         RowMode::Two,
         16,
         false,
         {"Moon Racer      ", "(c) 1981 Example"},
         {false, true},
         "The copyright text is cut to fit (marked)."},
        {"four rows, centred, all fits",
         0,
         RowMode::Four,
         16,
         true,
         {"   Moon Racer   ", "                ", "    (c) 1981    ", "  Example Corp  "},
         {false, false, false, false},
         ""},
        {"one row, both cut",
         1,
         RowMode::One,
         20,
         false,
         {"Caf\xE9 Supe (c) 1996 S"},
         {true},
         "The title and the copyright text are cut to fit (marked)."},
        {"a word alone on its row is wider than the display",
         3,
         RowMode::Four,
         8,
         false,
         {"'96     ", "Flag Ral", "(c)     ", "1996 X  "},
         {false, true, false, false},
         "Row 2 is wider than the display (marked)."},
        {"no (c): never cut, but wider",
         2,
         RowMode::Two,
         10,
         false,
         {"Zeta Blast", "No mfg/ven"},
         {true, true},
         "Rows 1 and 2 are wider than the display (marked)."},
        {"cut and wider",
         1,
         RowMode::Four,
         5,
         false,
         {"Caf\xE9 ", "Supe ", "(c)  ", "1996 "},
         {true, true, true, true},
         "The title and the copyright text are cut to fit (marked). Row 4 is wider than the display (marked)."},
    };
    for (const auto& c : cases) {
        preview_.set_geometry(c.mode, c.columns, c.center);
        const PreviewDisplay shown = preview_.display(c.row);
        // A geometry a run accepts gives no message, only rows.
        EXPECT_EQ(shown.message, "") << c.name;
        EXPECT_EQ(shown.rows, c.rows) << c.name;
        EXPECT_EQ(shown.marked, c.marked) << c.name;
        EXPECT_EQ(shown.note, c.note) << c.name;
    }
}

TEST_F(PreviewTest, NoRecordAndGeometriesARunRefuses)
{
    preview_.set_geometry(RowMode::Two, 4, false);
    // With no record picked, each row is blanks as wide as the display.
    EXPECT_EQ(preview_.display(std::nullopt).rows, (std::vector<std::string>{"    ", "    "}));
    preview_.set_geometry(std::nullopt, 20, false);
    EXPECT_EQ(preview_.display(0).message, "Please select the number of LCD rows!");
    EXPECT_TRUE(preview_.display(0).rows.empty());
    preview_.set_geometry(RowMode::One, 1, false);
    // The message gives the columns asked for and the least the row count needs.
    EXPECT_EQ(preview_.display(0).message, "The LCD is too small: 1 column, and 1 row needs at least 2.");
}

// The status ends its sentence as the message box of a run would.
TEST_F(PreviewTest, AFileThatCannotBeReadShowsTheRunsMessage)
{
    test::write_file(dir_.file("history.xml"), "<history>\n<entry><text>x</tex></entry>\n");
    preview_.load(dir_.file("history.xml"));
    EXPECT_EQ(preview_.listed_count(), 0u);
    // The message quotes the path and gives the line and column where the XML broke.
    EXPECT_EQ(preview_.status(),
              "Cannot read the history file \"" + dir_.file("history.xml") + "\": line 2, column 17: mismatched tag.");
    preview_.load(dir_.file("missing.dat"));
    EXPECT_EQ(preview_.status(), "The history.dat file does not exist!");
    // reading_status names only the file, without its folder.
    EXPECT_EQ(reading_status(dir_.file("h.dat")), "Reading h.dat\x85");
}

TEST(PreviewArchive, AnArchiveShowsTheRecordsOfTheHistoryInside)
{
    PreviewModel plain;
    plain.load(CALVARO_EXAMPLES "/modern/history.xml");
    ASSERT_GT(plain.listed_count(), 0u);
    // Each archive type must give the same status, count and labels as the plain XML file.
    for (const char* archive : {"history.7z", "deflated.zip", "history.xml.gz"}) {
        PreviewModel archived;
        archived.load(std::string(CALVARO_TEST_ARCHIVES "/") + archive);
        EXPECT_EQ(archived.status(), plain.status()) << archive;
        ASSERT_EQ(archived.listed_count(), plain.listed_count()) << archive;
        for (std::size_t row = 0; row < plain.listed_count(); ++row)
            EXPECT_EQ(archived.label(row), plain.label(row)) << archive;
    }
    PreviewModel encrypted;
    encrypted.load(CALVARO_TEST_ARCHIVES "/encrypted.zip");
    EXPECT_EQ(encrypted.listed_count(), 0u);
    // The path in the message names the archive and, after a colon, the file inside it.
    EXPECT_EQ(encrypted.status(), "Cannot read the history file \"" CALVARO_TEST_ARCHIVES
                                  "/encrypted.zip: history.dat\": it is encrypted, and only archives without a "
                                  "password can be read.");
}

TEST(PreviewPlacement, BesideTheMainWindow)
{
    const Rect screen{0, 0, 1920, 1080};
    const Size preview{550, 480}, smallest{300, 400};
    struct Case {
        const char* name;
        Rect screen;
        Rect main;
        Rect frame;
    };
    // Worked numbers, with an 8-pixel gap. Right: 100 + 450 + 8 = 558. Left: 1300 - 8 - 550 = 742.
    // Below: 100 + 420 + 8 = 528. Kept inside: 1080 - 480 = 600. Shrunk: 1280 - (420 + 440 + 8) =
    // 412. Left roomier: 500 - 8 = 492.
    const Case cases[] = {
        {"room on the right", screen, {100, 100, 450, 420}, {558, 100, 550, 480}},
        {"no room on the right: left", screen, {1300, 100, 450, 420}, {742, 100, 550, 480}},
        {"neither side: below", screen, {500, 100, 900, 420}, {500, 528, 550, 480}},
        {"kept inside vertically", screen, {100, 900, 450, 100}, {558, 600, 550, 480}},
        // A centred window on a small screen: the roomier side, the dialog narrowed to it.
        {"no side has room: shrunk", {0, 0, 1280, 800}, {420, 180, 440, 420}, {868, 180, 412, 480}},
        {"the left is roomier", {0, 0, 1280, 800}, {500, 180, 440, 420}, {0, 180, 492, 480}},
        {"too narrow beside it: shorter, below", {0, 0, 1024, 900}, {300, 0, 440, 420}, {300, 428, 550, 472}},
        // Nothing fits beside it: over the main window, narrowed to the left of the size fields.
        {"nothing fits: left of the fields", {0, 0, 800, 600}, {100, 100, 600, 500}, {0, 100, 492, 480}},
    };
    // The size fields, in the right half of the main window as in the real one.
    const auto fields = [](const Rect& main) {
        // For main {100, 100, 600, 500} this gives fields at x = 500, so the last case's frame is
        // 500 - 8 = 492 wide.
        return Rect{main.x + main.width * 2 / 3, main.y + main.height / 3, main.width / 4, main.height / 4};
    };
    for (const auto& c : cases) {
        const Rect frame = preview_frame(c.main, fields(c.main), preview, smallest, c.screen);
        EXPECT_EQ(frame.x, c.frame.x) << c.name;
        EXPECT_EQ(frame.y, c.frame.y) << c.name;
        EXPECT_EQ(frame.width, c.frame.width) << c.name;
        EXPECT_EQ(frame.height, c.frame.height) << c.name;
    }
    // Down and PageDown move the focus from the search box into the list. Any other key leaves it
    // in the box.
    EXPECT_TRUE(moves_into_list(SearchKey::Down));
    EXPECT_TRUE(moves_into_list(SearchKey::PageDown));
    EXPECT_FALSE(moves_into_list(SearchKey::Other));
}
