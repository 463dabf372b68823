#include "conversion/history_records.hpp"
#include "conversion/line_reader.hpp"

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
        std::vector<std::string> names{"OLD"};
        fill_names(c.line, names);
        EXPECT_EQ(names, c.names) << c.line;
    }
}

TEST(Names, MoreThanNineteenAreAllKept)
{
    std::string line = "$info=";
    for (int i = 0; i < 25; ++i)
        line += "g" + std::to_string(i) + ",";
    std::vector<std::string> names;
    fill_names(line, names);
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names.back(), "G24");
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
        Biography bio;
        split_biography(c.line, bio);
        EXPECT_EQ(bio.GameDesc, c.desc) << c.line;
        EXPECT_EQ(bio.GameCopyright, c.copyright) << c.line;
        EXPECT_EQ(bio.found, c.found) << c.line;
    }
}

TEST(Biography, TheFirstNonEmptyLineWhateverComesBefore)
{
    MemorySource source("\n\r\n\x1a junk\n  \nrest\n");
    LineReader reader(source);
    std::string line;
    ASSERT_TRUE(read_biography_line(reader, line));
    EXPECT_EQ(line, "  ");  // blanks only is not empty

    MemorySource empty_tail("\n\n\x1a\n");
    LineReader tail_reader(empty_tail);
    EXPECT_FALSE(read_biography_line(tail_reader, line));
}
