#include "conversion/layout/display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calvaro;

namespace {

const std::string kMoonRacer = "Moon Racer (c) 1981 Example Corp.";
const std::string kSuperEdition = "Moon Racer Super Edition (c) 1981 Example Corp.";

// Keeps only the rows' texts, so that a case can state its rows as plain strings.
std::vector<std::string> texts_of(const std::vector<DisplayRow>& rows)
{
    std::vector<std::string> texts;
    for (const DisplayRow& row : rows)
        texts.push_back(row.text);
    return texts;
}

}  // namespace

TEST(Display, RowsAsTheRunFitsThem)
{
    struct Case {
        const char* name;
        std::string biography;
        DisplayGeometry geometry;
        std::vector<std::string> rows;
        bool desc_cut, copyright_cut;
    };
    const Case cases[] = {
        {"two rows, the copyright text cut",
         kMoonRacer,
         {RowMode::Two, 20, false},
         {"Moon Racer          ", "(c) 1981 Example Cor"},
         false,
         true},
        {"one row: copyright text at the middle column",
         kMoonRacer,
         {RowMode::One, 44, false},
         {"Moon Racer            (c) 1981 Example Corp "},
         false,
         false},
        {"one row, centred in halves, both cut to their limits",
         kSuperEdition,
         {RowMode::One, 20, true},
         {"Moon Race (c) 1981 E"},
         true,
         true},
        {"four rows, split and centred",
         kSuperEdition,
         {RowMode::Four, 16, true},
         {"   Moon Racer   ", " Super Edition  ", "    (c) 1981    ", "  Example Corp  "},
         false,
         false},
        {"four rows, texts that fit one row leave the second empty",
         kMoonRacer,
         {RowMode::Four, 24, false},
         {"Moon Racer              ", "                        ", "(c) 1981 Example Corp   ",
          "                        "},
         false,
         false},
        {"a 1-column display", kMoonRacer, {RowMode::Two, 1, false}, {" ", "("}, true, true},
        {"no (c): never cut, shown up to the edge",
         "A title without a maker that is far too long",
         {RowMode::Two, 20, true},
         {"A title without a ma", " No mfg/vendor info "},
         false,
         false},
        {"centred two rows",
         kMoonRacer,
         {RowMode::Two, 24, true},
         {"       Moon Racer       ", " (c) 1981 Example Corp  "},
         false,
         false},
    };
    // A fresh entry for each case, filled and laid out with the same geometry.
    for (const auto& c : cases) {
        FittedEntry entry;
        fit_entry(c.biography, c.geometry, entry);
        EXPECT_EQ(texts_of(display_rows(entry, c.geometry)), c.rows) << c.name;
        EXPECT_EQ(entry.desc_cut(), c.desc_cut) << c.name;
        EXPECT_EQ(entry.copyright_cut(), c.copyright_cut) << c.name;
    }
}

// A row is wider when its text does not fit the columns but was not cut to fit, as with a text
// without "(c)" or a single word longer than a four-row row.
TEST(Display, RowsWiderThanTheDisplayAreTold)
{
    struct Case {
        const char* name;
        std::string biography;
        DisplayGeometry geometry;
        std::vector<bool> wider;
    };
    const Case cases[] = {
        // A four-row split leaves a long word alone on a row.
        {"a word longer than the row",
         "'96 Flag Rally (c) 1996 X.",
         {RowMode::Four, 8, false},
         {false, true, false, false}},
        {"no (c): neither text is ever cut", "A title without a maker", {RowMode::Two, 10, false}, {true, true}},
        {"one row, both halves fit", "Moon Racer (c) 1981 X.", {RowMode::One, 40, false}, {false}},
        {"one row without (c)", "A title without a maker", {RowMode::One, 20, false}, {true}},
        {"cut texts fit", "Moon Racer Super Edition (c) 1981 Example Corp.", {RowMode::Two, 12, true}, {false, false}},
    };
    // One flag per row, in the order display_rows gives them.
    for (const auto& c : cases) {
        FittedEntry entry;
        fit_entry(c.biography, c.geometry, entry);
        std::vector<bool> wider;
        for (const DisplayRow& row : display_rows(entry, c.geometry))
            wider.push_back(row.wider);
        EXPECT_EQ(wider, c.wider) << c.name;
    }
}

// Each row tells whether it shows part of a cut text: the one row both texts,
// and a second row of four only when it holds part of its text.
TEST(Display, RowsThatShowACutTextAreMarked)
{
    struct Case {
        const char* name;
        std::string biography;
        DisplayGeometry geometry;
        std::vector<bool> cut;
        std::vector<bool> marked;  // cut, or wider than the display
    };
    const Case cases[] = {
        {"one row, only the copyright text cut",
         "Moon Racer (c) 1981 Example Corporation of Far Away",
         {RowMode::One, 40, false},
         {true},
         {true}},
        {"two rows, the copyright text cut", kMoonRacer, {RowMode::Two, 20, false}, {false, true}, {false, true}},
        {"two rows, nothing cut", kMoonRacer, {RowMode::Two, 40, false}, {false, false}, {false, false}},
        {"four rows, the title cut and split over both rows",
         "Moon Racer Super Deluxe Edition Turbo (c) 1981 X.",
         {RowMode::Four, 12, false},
         {true, true, false, false},
         {true, true, false, false}},
        {"four rows, a cut copyright text that fits its first row",
         "Moon Racer (c) 1981 Example Corp.",
         {RowMode::Four, 10, false},
         {false, false, true, true},
         {false, false, true, true}},
        {"a word wider than the row is marked, though nothing is cut",
         "'96 Flag Rally (c) 1996 X.",
         {RowMode::Four, 8, false},
         {false, false, false, false},
         {false, true, false, false}},
    };
    // Both flags are gathered per row. marked() is checked against rows that are only wider, as in
    // the last case, to show that it covers more than cut.
    for (const auto& c : cases) {
        FittedEntry entry;
        fit_entry(c.biography, c.geometry, entry);
        std::vector<bool> cut, marked;
        for (const DisplayRow& row : display_rows(entry, c.geometry)) {
            cut.push_back(row.cut);
            marked.push_back(row.marked());
        }
        EXPECT_EQ(cut, c.cut) << c.name;
        EXPECT_EQ(marked, c.marked) << c.name;
    }
}
