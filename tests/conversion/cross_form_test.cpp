// The same games as a modern history.dat and as a history.xml give the same
// list, whatever the display's geometry.

#include "support/conversion_fixture.hpp"

#include <string>
#include <vector>

namespace calvaro::test {
namespace {

// One game, written out in both forms by as_dat and as_xml so that the two conversions can be
// compared.
struct Game {
    std::vector<std::string> names;  // empty for a software list's entry
    std::string text;                // the biography, UTF-8, lines ending in LF
};

// Games with the texts that matter: age lines, long and accented titles, a
// text without "(c)", blank lines, a blank-only line.
const std::vector<Game> kGames = {
    {{"moonrace", "moonracj"},
     "\nArcade Video game published 45 years ago:\n\nMoon Racer (c) 1981 Example Corp.\n\n"
     "Some history.\n"},
    {{}, "\nNintendo Famicom cart. published 40 years ago:\n\nMoon Racer (c) 1986 Example Soft.\n"},
    {{"cafedash"},
     "\nArcade Video game published 30 years ago:\n\nCaf\xC3\xA9 Dash \xE2\x80\x93 Turbo Deluxe "
     "Championship Edition (c) 1996 Soci\xC3\xA9t\xC3\xA9 Exemple Internationale.\n"},
    {{"noinfo"}, "\nA 12-year-old game\n\nA title without a maker, longer than any display is wide at all\n"},
    {{"kanji"}, "\nArcade Video game published 42 years ago:\n\n\xE5\xBF\x8D\xE8\x80\x85 Kun (c) 1984 Co.\n"},
    {{}, "\nA 44-year-old Atari 2600 cart.\n\nStar Fox 2600 (c) 1982 Example Games.\n"},
    {{"plain"}, "Plain Title (c) 1990 Maker.\n"},
    {{"blank", "blank2"}, "\n   \nNot this (c) 1\n"},
};

// Writes each game as a dat record with CR LF line ends, the text's LFs included. A software
// list's entry gets its own $list0, $list1, … key, and a game's names are joined with a trailing
// comma each.
std::string as_dat()
{
    std::string dat;
    int software = 0;
    for (const Game& game : kGames) {
        if (game.names.empty()) {
            dat += "$list" + std::to_string(software++) + "=x,\r\n";
        } else {
            dat += "$info=";
            for (const auto& name : game.names)
                dat += name + ",";
            dat += "\r\n";
        }
        dat += "$bio\r\n";
        for (const char c : game.text)
            dat += c == '\n' ? std::string("\r\n") : std::string(1, c);
        dat += "\r\n$end\r\n\r\n";
    }
    return dat;
}

// Writes the same games as XML. A software list's entry becomes one software item, and each name
// becomes a system element. The text goes in as it is, since none of the texts holds < or &.
std::string as_xml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n";
    for (const Game& game : kGames) {
        xml += "<entry>\n";
        if (game.names.empty()) {
            xml += "<software><item list=\"x\" name=\"x\"/></software>\n";
        } else {
            xml += "<systems>\n";
            for (const auto& name : game.names)
                xml += "<system name=\"" + name + "\"/>\n";
            xml += "</systems>\n";
        }
        xml += "<text>" + game.text + "</text>\n</entry>\n";
    }
    return xml + "</history>\n";
}

class CrossForm : public ConversionTest {};

TEST_F(CrossForm, SameGamesGiveTheSameList)
{
    struct Geometry {
        int columns;
        RowMode rows;
        bool center;
    };
    // The widths run from 7 to 40 columns, with each row mode and both centring choices, so that
    // cutting, splitting and padding all come into play.
    const Geometry geometries[] = {
        {20, RowMode::Two, false},
        {16, RowMode::Four, true},
        {40, RowMode::One, true},
        {7, RowMode::Four, false},
    };
    const std::string dat = as_dat();
    const std::string xml = as_xml();
    // The geometry goes into the host's settings before both conversions, so the dat and the XML
    // are laid out alike.
    for (const Geometry& g : geometries) {
        host_.settings_.LCDLength = g.columns;
        host_.settings_.RowMode = g.rows;
        host_.settings_.Center = g.center;
        const std::string from_dat = convert(dat);
        const std::string from_xml = convert(xml);
        EXPECT_EQ(from_dat, from_xml) << g.columns << " columns";
        // Six entries: the software lists' give none.
        EXPECT_EQ(std::count(from_dat.begin(), from_dat.end(), '\n'), 3 + 2 * 6) << from_dat;
        EXPECT_EQ(host_.progress_count_, "6 records created");
    }
}

}  // namespace
}  // namespace calvaro::test
