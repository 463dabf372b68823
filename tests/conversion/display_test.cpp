#include "conversion/layout/display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calvaro;

namespace {

const std::string kMoonRacer = "Moon Racer (c) 1981 Example Corp.";
const std::string kSuperEdition = "Moon Racer Super Edition (c) 1981 Example Corp.";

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
    for (const auto& c : cases) {
        FittedEntry entry;
        fit_entry(c.biography, c.geometry, entry);
        EXPECT_EQ(display_rows(entry.rows, c.geometry), c.rows) << c.name;
        EXPECT_EQ(entry.desc_cut(), c.desc_cut) << c.name;
        EXPECT_EQ(entry.copyright_cut(), c.copyright_cut) << c.name;
    }
}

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
    for (const auto& c : cases) {
        FittedEntry entry;
        fit_entry(c.biography, c.geometry, entry);
        std::vector<bool> wider;
        display_rows(entry.rows, c.geometry, &wider);
        EXPECT_EQ(wider, c.wider) << c.name;
    }
}
