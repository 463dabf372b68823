#include "conversion/history/history_records.hpp"
#include "conversion/history/line_reader.hpp"

#include <gtest/gtest.h>

using namespace calvaro;

TEST(Names, FilledFromTheInfoLine)
{
    struct Case {
        std::string line;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"$info=moonrace,moonracj,", {"MOONRACE", "MOONRACJ"}},
        {"$info=moonrace", {}},
        {"$info", {}},
        {"$info=", {}},
        {"$info=,abc,", {}},
        {"$info=ab c,d,", {"AB C", "D"}},
        {"$info=a,,b,", {"A"}},
        {"$infoXab,", {"AB"}},  // the sixth character is passed over whatever it is
        {"$info= x ,y,tail", {" X ", "Y"}},
        {std::string("$info=\xe9t\xe9-1[b],", 15), {std::string("\xe9T\xe9-1[B]", 8)}},
    };
    for (const auto& c : cases) {
        NameList names{"OLD"};
        fill_names(c.line, names);
        EXPECT_EQ(names.strings(), c.names) << c.line;
    }
}

TEST(Names, MoreThanNineteenAreAllKept)
{
    std::string line = "$info=";
    for (int i = 0; i < 25; ++i)
        line += "g" + std::to_string(i) + ",";
    NameList names;
    fill_names(line, names);
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names.back(), "G24");
}

// The names a line gives, worked out one byte at a time.
std::vector<std::string> names_one_by_one(std::string_view text)
{
    std::vector<std::string> names;
    std::string name;
    for (const char c : text) {
        if (c != ',') {
            name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            continue;
        }
        if (name.empty())
            break;
        names.push_back(name);
        name.clear();
    }
    return names;
}

TEST(Names, EveryLengthAndCommaPlacement)
{
    // Names are split eight bytes at a time: commas at every place in a word,
    // texts of every length around the word size, an empty name at each place.
    for (std::size_t length = 0; length <= 26; ++length) {
        for (std::size_t step = 1; step <= 9; ++step) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
                text += (i + 1) % step == 0 ? ',' : static_cast<char>("az\xe9q_Zm"[i % 7]);
            for (const std::string& line : {text, text + ",,x,", "," + text}) {
                NameList names{"OLD", "ER"};
                names.assign_upper(line);
                EXPECT_EQ(names.strings(), names_one_by_one(line)) << '"' << line << '"';
                // A name added later follows the last one, whatever trailed it.
                names.push_back("NEW");
                std::vector<std::string> expected = names_one_by_one(line);
                expected.push_back("NEW");
                EXPECT_EQ(names.strings(), expected) << '"' << line << '"';
            }
        }
    }
}

TEST(Names, LineKinds)
{
    EXPECT_TRUE(is_names_line("$infoX"));
    EXPECT_FALSE(is_names_line("$INFO=a,"));
    EXPECT_FALSE(is_names_line("$inf"));
    EXPECT_TRUE(is_bio_line("$bio"));
    EXPECT_TRUE(is_bio_line("$biography"));
    EXPECT_FALSE(is_bio_line("$BIO"));
}

TEST(Biography, SplitAtTheFirstCopyrightMark)
{
    struct Case {
        std::string line, desc, copyright;
        bool found;
    };
    const Case cases[] = {
        {"Moon Racer (c) 1981 Example Corp.", "Moon Racer", "(c) 1981 Example Corp", true},
        {"(c) 1981 X.", "", "(c) 1981 X", true},
        {"A(c) 1981 X.", "", "(c) 1981 X", true},
        {"Game (c)", "Game", "(c", true},
        {"Game (C) 1990 X.", "Game (C) 1990 X.", "No mfg/vendor info", false},
        {"Two (c) marks (c) here.", "Two", "(c) marks (c) here", true},
        {"   ", "   ", "No mfg/vendor info", false},
    };
    for (const auto& c : cases) {
        const BiographyView bio = split_biography(c.line);
        EXPECT_EQ(bio.GameDesc, c.desc) << c.line;
        EXPECT_EQ(bio.GameCopyright, c.copyright) << c.line;
        EXPECT_EQ(bio.found, c.found) << c.line;
    }
}

TEST(Biography, TheMarkIsFoundWhereverItStands)
{
    // "(c)" and near misses ("(", "(c", "(C)") at every place of lines shorter
    // and longer than the sixteen bytes looked at together.
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const std::string_view piece : {"(c)", "(", "(c", "(C)", "((c)"}) {
                std::string line(length, 'x');
                line.replace(at, std::min(piece.size(), length - at), piece.substr(0, length - at));
                line += " (c";  // a near miss after it
                const std::size_t mark = line.find("(c)");
                const BiographyView bio = split_biography(line);
                ASSERT_EQ(bio.found, mark != std::string::npos) << line;
                const char* expected = bio.found ? line.data() + mark : nullptr;
                ASSERT_EQ(bio.found ? bio.GameCopyright.data() : nullptr, expected) << line;
            }
        }
    }
}

TEST(Biography, TheFirstNonEmptyLineWhateverComesBefore)
{
    struct Case {
        std::string before;  // what comes between the "$bio" line and the line found
        std::string line;
        std::string text;  // the line as found
    };
    const Case cases[] = {
        {"\n\r\n\x1a junk\n", "  ", "  "},  // blanks only is not empty
        {"\n\n\n", "Title \xe9", "Title \xe9"}, {"", "Title", "Title"},
        {"\r\n\n\r\n", "Title\r", "Title"},     {"\n\r\n", "\rTitle", "Title"},  // a lone carriage return is dropped
        {"\n\x1a\n\n", "Title", "Title"},  // a Ctrl-Z at a line start: an empty line
    };
    for (const auto& c : cases) {
        // The "$bio" line is read first, as a run reads it, so that the lines
        // after it are at hand in the buffer.
        for (std::size_t buffer : {3u, 4096u}) {
            const std::string bytes = "$bio\n" + c.before + c.line + "\nrest\n";
            MemorySource source(bytes);
            LineReader reader(source, buffer);
            std::string line;
            std::string_view text;
            reader.read_line(line);
            bool ascii = false;
            ASSERT_TRUE(find_biography_line(reader, line, text, ascii)) << c.line;
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(ascii, is_ascii(c.text)) << c.line;
        }
    }
    MemorySource empty_tail("$bio\n\n\n\x1a\n");
    LineReader tail_reader(empty_tail);
    std::string line;
    std::string_view text;
    bool ascii = false;
    tail_reader.read_line(line);
    EXPECT_FALSE(find_biography_line(tail_reader, line, text, ascii));
}

TEST(ModernLines, AgeLines)
{
    struct Case {
        std::string line;
        bool age;
    };
    const Case cases[] = {
        {"Arcade Video game published 42 years ago:", true},
        {"Nintendo Famicom cart. published 33 years ago:", true},
        {"X published 1 year ago:", true},
        {"Arcade Video game published 42 years ago: \t ", true},  // blanks and tabs at the end do not count
        {"A 24-year-old SNK Neo-Geo MVS Cart.", true},
        {"An 8-year-old game", true},
        {"A 24-year-old SNK Neo-Geo MVS Cart.   ", true},
        // near misses
        {"published 42 years ago:", false},                   // nothing before " published"
        {" published 42 years ago:", false},                  // still nothing before the blank
        {"Arcade Video game published years ago:", false},    // no number
        {"Arcade Video game published 42 years ago", false},  // no colon
        {"Arcade Video game published 42 years ago: really", false},
        {"Arcade Video game published 4x2 years ago:", false},
        {"Arcade Video game published 42 yearss ago:", false},
        {"Arcade Video game released 42 years ago:", false},
        {"A 24-year-old ", false},  // nothing after it once the blank at the end is dropped
        {"A -year-old game", false},
        {"The 24-year-old game", false},
        {"A 24 year old game", false},
        {"An 8-year-old", false},
        {"Pac-Man (c) 1980 Namco.", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_age_line(c.line), c.age) << '"' << c.line << '"';
}

// The rule both forms of history file share: which of an entry's non-empty
// lines, handed over in order, is its biography line.
TEST(ModernLines, TheBiographyLineFollowsAnAgeLineOnlyAtTheStart)
{
    const std::string age = "Arcade Video game published 42 years ago:";
    const std::string title = "Pac-Man (c) 1980 Namco.";
    struct Case {
        std::vector<std::string> lines;
        std::size_t biography;  // the place of the line taken
    };
    const Case cases[] = {
        {{title, age}, 0},
        {{age, title}, 1},
        {{age, age, title}, 1},  // only the first line may be passed over
        {{"A 24-year-old SNK Neo-Geo MVS Cart.", title}, 1},
        {{title + " ", title}, 0},
    };
    for (const auto& c : cases) {
        BiographyLineRule rule;
        std::size_t taken = 0;
        while (taken < c.lines.size() && !rule.is_biography_line(c.lines[taken]))
            ++taken;
        EXPECT_EQ(taken, c.biography) << c.lines.front();
    }
}

TEST(ModernLines, SoftwareListLines)
{
    struct Case {
        std::string line;
        bool software;
    };
    const Case cases[] = {
        {"$nes=smb,", true},
        {"$a2600=pacman,", true},
        {"$a2600_cass=x,", true},
        {"$n=", true},
        {"$nes=", true},
        // near misses
        {"$Nes=x,", false},  // upper case is not part of a list's name
        {"$nes", false},     // no "="
        {"$=x,", false},     // no name before "="
        {"$bio=", false},    // a biography line
        {"$biography", false},
        {"$info=pacman,", false},  // a names line
        {"$infox=pacman,", false},
        {"$n-s=x,", false},
        {"$ nes=x,", false},
        {"nes=x,", false},
        {"$end", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_software_list_line(c.line), c.software) << '"' << c.line << '"';

    // A head tells only as far as its bytes go.
    EXPECT_EQ(software_list_verdict("$nes_c"), std::nullopt);
    EXPECT_EQ(software_list_verdict("$nes=s"), std::optional<bool>(true));
    EXPECT_EQ(software_list_verdict("$nes.c"), std::optional<bool>(false));
}
