// A run with the user's own titles: remembered edits used before fitting and
// stored from the prompt, and a games list that keeps the run to its games.

#include "conversion/titles/edit_store.hpp"
#include "conversion/titles/games_list.hpp"

#include "support/conversion_fixture.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace calvaro::test {
namespace {

std::string record(const std::string& names, const std::string& line)
{
    return "$info=" + names + "\n$bio\n\n" + line + "\n\nSome words.\n\n$end\n";
}

const std::string kSf2 = record("sf2,", "Street Fighter II': Champion Edition (c) 1992 Capcom.");
const std::string kSf2Clone = record("sf2ce,sf2ceua,", "Street Fighter II': Champion Edition (c) 1992 Capcom.");
const std::string kPacman = record("pacman,", "Pac-Man (c) 1980 Namco (Midway license).");
const std::string kOddity = record("oddity,", "Some game without a maker");
const std::string kLonger = record("longer,", "An Extremely Long Game Title Indeed (c) 1999 Somebody.");

// The list's entries, each as its two lines.
std::vector<std::string> entries_of(const std::string& list)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find("\r\n", at);
        lines.push_back(list.substr(at, end - at));
        at = end + 2;
    }
    std::vector<std::string> entries;
    for (std::size_t i = 1; i + 1 < lines.size(); i += 2)
        entries.push_back(lines[i] + "|" + lines[i + 1]);
    if (!entries.empty())
        entries.pop_back();  // the default entry
    return entries;
}

RunOptions with_edits(EditStore& edits)
{
    RunOptions options;
    options.edits = &edits;
    return options;
}

class OwnTitlesRun : public ConversionTest {
protected:
    std::string edits_path() const { return dir_.file("edits.txt"); }
};

// An edit is used as an answer of OK to the prompt is: the same list, in
// every geometry, and no question is asked about an edited text.
TEST_F(OwnTitlesRun, AnEditIsUsedAsAnAnswerOfOkWouldBe)
{
    struct Geometry {
        int columns;
        RowMode rows;
        bool center;
    };
    const Geometry geometries[] = {{20, RowMode::Two, false}, {10, RowMode::Four, true}, {30, RowMode::One, true}};
    const std::string history = kSf2 + kSf2Clone + kPacman;
    write_file(edits_path(), "Street Fighter II': Champion Edition\tSF2: Champion Edition Turbo\n"
                             "(c) 1980 Namco (Midway license)\t(c) 1980 Namco\n");
    for (const Geometry& g : geometries) {
        host_.settings_.LCDLength = g.columns;
        host_.settings_.RowMode = g.rows;
        host_.settings_.Center = g.center;

        host_.settings_.Prompt = true;
        host_.events_.clear();
        write_file(host_.settings_.HistPath, history);
        std::filesystem::remove(host_.settings_.LCDPath);
        EditStore edits(edits_path());
        RunSummary summary;
        ASSERT_EQ(host_.run(with_edits(edits), &summary), RunOutcome::Done);
        const std::string with_edits = read_file(host_.settings_.LCDPath);
        EXPECT_TRUE(host_.events_starting("prompt").empty()) << g.columns;
        EXPECT_EQ(summary.edits_used, 2);
        EXPECT_EQ(summary.edits_not_used, 0);

        host_.prompt_answers_ = {{true, "SF2: Champion Edition Turbo", false},
                                 {true, "SF2: Champion Edition Turbo", false},
                                 {true, "(c) 1980 Namco", false}};
        host_.events_.clear();
        EXPECT_EQ(convert(history), with_edits) << g.columns;
        EXPECT_EQ(host_.events_starting("prompt").size(), 3u);
    }
}

// In two rows of 20: an edit longer than the display stays whole, the fixed
// copyright text of a line without "(c)" takes its edit, a text without one
// is cut as always, and an edit that matches no text is counted as not used.
TEST_F(OwnTitlesRun, EditsReplaceTextsBeforeTheyAreFitted)
{
    write_file(edits_path(), "# mine\n"
                             "Street Fighter II': Champion Edition\tSF2: Champion Edition Turbo\n"
                             "(c) 1980 Namco (Midway license)\t(c) 1980 Namco\n"
                             "No mfg/vendor info\tUnknown maker\n"
                             "Street Fighter II (c) 1991\tfrom an older history\n");
    EditStore edits(edits_path());
    write_file(host_.settings_.HistPath, kSf2 + kSf2Clone + kPacman + kOddity + kLonger);
    RunSummary summary;
    ASSERT_EQ(host_.run(with_edits(edits), &summary), RunOutcome::Done);
    EXPECT_EQ(entries_of(read_file(host_.settings_.LCDPath)),
              (std::vector<std::string>{"SF2,SF2: Champion Edition Turbo|\\r\\n(c) 1992 Capcom",
                                        "SF2CE,SF2: Champion Edition Turbo,SF2CEUA,SF2: Champion Edition "
                                        "Turbo|\\r\\n(c) 1992 Capcom",
                                        "PACMAN,Pac-Man|\\r\\n(c) 1980 Namco",
                                        "ODDITY,Some game without a maker|\\r\\nUnknown maker",
                                        "LONGER,An Extremely Long G|\\r\\n(c) 1999 Somebody"}));
    EXPECT_EQ(summary.records, 5);
    EXPECT_EQ(summary.edits_used, 3);
    EXPECT_EQ(summary.edits_not_used, 1);
    EXPECT_TRUE(summary.with_edits);
    EXPECT_FALSE(summary.with_games);
}

// While prompting, each answer of OK is stored at once (an edit, or the text
// kept as it was), and serves the rest of the run; Cancel stores nothing. The
// next run asks only about what was not stored, and after "Don't prompt me
// again" the edits still apply while other texts are cut.
TEST_F(OwnTitlesRun, PromptAnswersAreStoredAndServeTheSameTextAfterwards)
{
    host_.settings_.Prompt = true;
    const std::string history = kSf2 + kPacman + kLonger + kSf2Clone;
    EditStore edits(edits_path());
    host_.prompt_answers_ = {{true, "SF2 CE", false},
                             {true, "(c) 1980 Namco (Midway license)", false},
                             {false, "An Extremely Long Game Title Indeed, edited", false}};
    write_file(host_.settings_.HistPath, history);
    ASSERT_EQ(host_.run(with_edits(edits)), RunOutcome::Done);
    EXPECT_EQ(host_.events_starting("prompt"),
              (std::vector<std::string>{"prompt: SF2|Street Fighter II': Champion Edition",
                                        "prompt: PACMAN|(c) 1980 Namco (Midway license)",
                                        "prompt: LONGER|An Extremely Long Game Title Indeed"}));
    const std::string stored = read_file(edits_path());
    EXPECT_TRUE(stored.ends_with("\n(c) 1980 Namco (Midway license)\t(c) 1980 Namco (Midway license)\n"
                                 "Street Fighter II': Champion Edition\tSF2 CE\n"))
        << stored;
    EXPECT_EQ(entries_of(read_file(host_.settings_.LCDPath)).back(),
              "SF2CE,SF2 CE,SF2CEUA,SF2 CE|\\r\\n(c) 1992 Capcom");

    // The next run, from the file: one question, answered "Don't prompt me again".
    EditStore again(edits_path());
    host_.events_.clear();
    host_.prompt_answers_ = {{false, "", true}};
    std::filesystem::remove(host_.settings_.LCDPath);
    ASSERT_EQ(host_.run(with_edits(again)), RunOutcome::Done);
    EXPECT_EQ(host_.events_starting("prompt"),
              (std::vector<std::string>{"prompt: LONGER|An Extremely Long Game Title Indeed"}));
    EXPECT_EQ(read_file(edits_path()), stored);
    EXPECT_EQ(entries_of(read_file(host_.settings_.LCDPath)),
              (std::vector<std::string>{"SF2,SF2 CE|\\r\\n(c) 1992 Capcom",
                                        "PACMAN,Pac-Man|\\r\\n(c) 1980 Namco (Midway license)",
                                        "LONGER,An Extremely Long Game Title Indeed|\\r\\n(c) 1999 Somebody",
                                        "SF2CE,SF2 CE,SF2CEUA,SF2 CE|\\r\\n(c) 1992 Capcom"}));
}

std::string as_xml(const std::vector<std::pair<std::vector<std::string>, std::string>>& games)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n";
    for (const auto& [names, text] : games) {
        xml += "<entry>\n<systems>\n";
        for (const auto& name : names)
            xml += "<system name=\"" + name + "\"/>\n";
        xml += "</systems>\n<text>\n" + text + "\n\nSome words.\n</text>\n</entry>\n";
    }
    return xml + "</history>\n";
}

// The games list keeps the run to entries with at least one listed name,
// whatever the letter case, from a folder or a text file, in either form of
// history: the list of a history holding only those records.
TEST_F(OwnTitlesRun, AGamesListWritesOnlyTheListedGames)
{
    std::filesystem::create_directory(dir_.file("roms"));
    write_file(dir_.file("roms/PACMAN.7z"), "");
    write_file(dir_.file("roms/sf2ceua.zip"), "");
    std::filesystem::create_directory(dir_.file("roms/Oddity"));
    write_file(dir_.file("games.txt"), "\xEF\xBB\xBF# my cabinet\r\n\r\n  Pacman \r\nsf2CEUA\r\n#sf2\r\noddity\r\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> all = {
        {{"sf2"}, "Street Fighter II': Champion Edition (c) 1992 Capcom."},
        {{"sf2ce", "sf2ceua"}, "Street Fighter II': Champion Edition (c) 1992 Capcom."},
        {{"pacman"}, "Pac-Man (c) 1980 Namco (Midway license)."},
        {{"oddity"}, "Some game without a maker"},
        {{"longer"}, "An Extremely Long Game Title Indeed (c) 1999 Somebody."}};
    const decltype(all) mine = {all[1], all[2], all[3]};
    const std::string expected = convert(kSf2Clone + kPacman + kOddity);
    EXPECT_EQ(convert(as_xml(mine)), expected);
    for (const char* games : {"roms", "games.txt"}) {
        host_.settings_.GamesPath = dir_.file(games);
        for (const std::string& history : {kSf2 + kSf2Clone + kPacman + kOddity + kLonger, as_xml(all)}) {
            write_file(host_.settings_.HistPath, history);
            std::filesystem::remove(host_.settings_.LCDPath);
            RunSummary summary;
            ASSERT_EQ(host_.run({}, &summary), RunOutcome::Done);
            EXPECT_EQ(read_file(host_.settings_.LCDPath), expected) << games;
            EXPECT_EQ(summary.records, 3);
            EXPECT_EQ(summary.left_out, 2);
            EXPECT_TRUE(summary.with_games);
            EXPECT_EQ(host_.progress_count_, "3 records created");
        }
    }
}

// A list that leaves no entry keeps the earlier list file, as a history with
// no biography does; a games path that cannot be read refuses the run before
// anything is touched.
TEST_F(OwnTitlesRun, AGamesListThatLeavesNothingOrCannotBeReadKeepsTheEarlierList)
{
    write_file(host_.settings_.HistPath, kSf2 + kPacman);
    write_file(dir_.file("games.txt"), "dkong\n");
    write_file(host_.settings_.LCDPath, "old list");
    host_.settings_.GamesPath = dir_.file("games.txt");
    RunSummary summary;
    EXPECT_EQ(host_.run({}, &summary), RunOutcome::Kept);
    EXPECT_EQ(summary.left_out, 2);
    EXPECT_EQ(read_file(host_.settings_.LCDPath), "old list");

    for (const std::string& missing : {dir_.file("nothing"), dir_.file("games.txt/x")}) {
        host_.settings_.GamesPath = missing;
        host_.events_.clear();
        EXPECT_EQ(host_.run(), RunOutcome::Refused);
        ASSERT_EQ(host_.events_.size(), 1u);
        EXPECT_TRUE(host_.events_[0].starts_with("error: Cannot read the games list \"" + missing + "\": "))
            << host_.events_[0];
        EXPECT_EQ(read_file(host_.settings_.LCDPath), "old list");
    }
    EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"games.txt", "history.dat", "list.lcd"}));
}

TEST(GamesList, NamesFromAFileOrAFolderEntry)
{
    EXPECT_EQ(games_in_text("\xEF\xBB\xBF"
                            "a\r\n \t\r\n# b\n  #c\n d e \n\nf"),
              (std::vector<std::string>{"a", "d e", "f"}));
    struct Entry {
        std::string_view entry, game;
    };
    for (const Entry e : {Entry{"sf2ce.zip", "sf2ce"}, Entry{"PACMAN.7z", "PACMAN"}, Entry{"dkong", "dkong"},
                          Entry{"a.b.zip", "a.b"}, Entry{".hidden", ".hidden"}})
        EXPECT_EQ(game_of_entry(e.entry), e.game);
    const GamesList list({"sf2CE", "Pac-Man", "caf\xe9"});
    EXPECT_TRUE(list.holds("SF2CE"));
    EXPECT_TRUE(list.holds("sf2ce"));
    EXPECT_TRUE(list.holds("PAC-MAN"));
    EXPECT_TRUE(list.holds("CAF\xe9"));
    EXPECT_FALSE(list.holds("CAF\xc9"));  // the history upper-cases a to z only
    EXPECT_FALSE(list.holds("SF2"));
    EXPECT_TRUE(list.holds_any(NameList{"SF2", "SF2CE"}));
    EXPECT_FALSE(list.holds_any(NameList{}));
}

// Thousands of names of every length up to 20, each given once or twice in
// mixed case: each is found in any case, and no name left out is.
TEST(GamesList, FindsEveryNameOfAManyAndNoOther)
{
    std::vector<std::string> names;
    std::set<std::string> listed;  // upper-cased
    for (int i = 0; i < 4000; ++i) {
        std::string name = "g" + std::to_string(i * 7919 % 100003);
        name.resize(1 + i % 20, static_cast<char>('a' + i % 26));
        name[0] = static_cast<char>('a' + i % 26);  // names of one letter too
        if (i % 2 == 0) {
            std::string upper = name;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            listed.insert(upper);
            names.push_back(i % 4 == 0 ? upper : name);
            if (i % 6 == 0)
                names.push_back(name);  // named twice
        }
    }
    const GamesList list(names);
    EXPECT_EQ(list.size(), listed.size());
    for (int i = 0; i < 4000; ++i) {
        std::string name = "g" + std::to_string(i * 7919 % 100003);
        name.resize(1 + i % 20, static_cast<char>('a' + i % 26));
        name[0] = static_cast<char>('a' + i % 26);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(list.holds(name), listed.contains(upper)) << name;
        EXPECT_EQ(list.holds(upper), listed.contains(upper)) << upper;
    }
}

}  // namespace
}  // namespace calvaro::test
