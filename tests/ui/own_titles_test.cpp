// The user's own titles in the window logic: the remembered edits that START
// reads, applies and (while prompting) stores, and the games row that keeps a
// run to the user's games.

#include "fake_front_end.hpp"
#include "support/temp_dir.hpp"
#include "ui/main.hpp"

#include "settings/settings_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace calvaro;
using calvaro::test::FakeFrontEnd;
using calvaro::test::TempDir;
using calvaro::ui::FieldValues;
using calvaro::ui::MainWindow;

namespace {

// Two games whose titles are too long for 20 columns, and one that fits.
const std::string kHistory = "$info=sf2ce,sf2ceua,\n$bio\nStreet Fighter II': Champion Edition (c) 1992 Capcom\n$end\n"
                             "$info=pacman,\n$bio\nPac-Man (c) 1980 Namco\n$end\n"
                             "$info=dkong,\n$bio\nDonkey Kong (Japan, revision 1) (c) 1981 Nintendo\n$end\n";

class OwnTitlesTest : public ::testing::Test {
protected:
    TempDir dir_;
    FakeFrontEnd window_;

    SettingsFiles files() const { return {dir_.file("calvaro.INI"), dir_.file("calvaro.INI")}; }
    std::string edits_file() const { return dir_.file("calvaro-edits.txt"); }

    FieldValues fields(MainWindow& logic) const
    {
        test::write_file(dir_.file("history.dat"), kHistory);
        FieldValues values = logic.load();
        values.text(TextField::HistPath) = dir_.file("history.dat");
        values.text(TextField::LCDPath) = dir_.file("list.lcd");
        return values;
    }

    std::vector<std::string> prompts() const
    {
        std::vector<std::string> asked;
        for (const std::string& event : window_.events_)
            if (event.rfind("prompt: ", 0) == 0)
                asked.push_back(event);
        return asked;
    }
};

}  // namespace

TEST_F(OwnTitlesTest, TheEditsFileStandsBesideTheSettingsFileTheWindowSaves)
{
    const SettingsFiles files{"/opt/calvaro/calvaro.INI", "/home/user/.config/calvaro/calvaro.INI"};
    EXPECT_EQ(ui::edits_path_for(files), std::filesystem::path("/home/user/.config/calvaro/calvaro-edits.txt"));
}

TEST_F(OwnTitlesTest, AnAnswerOfThePromptIsStoredAndTheNextStartAsksNothing)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    values.prompt = true;
    // The first title is edited, the second kept as it stands.
    window_.prompt_answers_ = {{true, "SF2 Champion Ed.", false}, {true, "Donkey Kong (Japan, revision 1)", false}};
    logic.start(values);
    EXPECT_EQ(prompts().size(), 2u);
    const std::string stored = test::read_file(edits_file());
    EXPECT_NE(stored.find("Street Fighter II': Champion Edition\tSF2 Champion Ed.\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Donkey Kong (Japan, revision 1)\tDonkey Kong (Japan, revision 1)\n"), std::string::npos)
        << stored;

    // The next history file: nothing is asked, and the list shows the answers.
    window_.events_.clear();
    logic.start(values);
    EXPECT_TRUE(prompts().empty());
    const std::string list = test::read_file(dir_.file("list.lcd"));
    EXPECT_NE(list.find("SF2 Champion Ed."), std::string::npos) << list;
    EXPECT_NE(list.find("Donkey Kong (Japan, revision 1)"), std::string::npos) << list;
}

TEST_F(OwnTitlesTest, CancelStoresNothingAndAnEditMadeByHandIsReadAtTheNextStart)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    values.prompt = true;
    logic.start(values);  // both prompts closed with Cancel
    EXPECT_EQ(prompts().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(edits_file()));

    // Written in Notepad while the window stays open.
    test::write_file(edits_file(), "\xEF\xBB\xBF# mine\r\nPac-Man\tPuck Man\r\n");
    values.prompt = false;
    logic.start(values);
    const std::string list = test::read_file(dir_.file("list.lcd"));
    EXPECT_NE(list.find("PACMAN,Puck Man"), std::string::npos) << list;
}

TEST_F(OwnTitlesTest, ABrokenEditsFileRefusesStartBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::string edits;
        std::string names;  // what the error must say
    };
    const Case cases[] = {
        {"a line without a tab", "# mine\nPac-Man Pac\n", "line 2"},
        {"a text edited twice", "Pac-Man\tPac\nPac-Man\tPAC\n", "line 2"},
    };
    for (const Case& c : cases) {
        window_.events_.clear();
        test::write_file(dir_.file("list.lcd"), "earlier list");
        test::write_file(edits_file(), c.edits);
        MainWindow logic(window_, files());
        FieldValues values = fields(logic);
        logic.start(values);
        ASSERT_EQ(window_.events_.size(), 1u) << c.name;
        EXPECT_EQ(window_.events_[0].rfind("error: ", 0), 0u) << c.name;
        EXPECT_NE(window_.events_[0].find("calvaro-edits.txt"), std::string::npos) << c.name;
        EXPECT_NE(window_.events_[0].find(c.names), std::string::npos) << c.name << ": " << window_.events_[0];
        EXPECT_EQ(test::read_file(dir_.file("list.lcd")), "earlier list") << c.name;
        EXPECT_EQ(test::read_file(edits_file()), c.edits) << c.name;  // the user's file is left to mend
    }
}

TEST_F(OwnTitlesTest, TheGamesRowIsSavedUnderItsKeyAndKeepsTheRunToTheGames)
{
    test::write_file(dir_.file("calvaro.INI"), "[Default]\nHeader=top\n");
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    EXPECT_EQ(values.games_path, "");  // a settings file without the key: every game
    EXPECT_EQ(ui::settings_from_fields(values).GamesPath, "");

    std::filesystem::create_directory(dir_.file("roms"));
    for (const char* game : {"PACMAN.zip", "dkong.7z", "galaga.zip"})
        test::write_file(dir_.file("roms") + "/" + game, "");
    values.games_path = dir_.file("roms");
    ASSERT_TRUE(logic.close_query(values));
    const ConversionSettings saved = load_settings(dir_.file("calvaro.INI"));
    EXPECT_EQ(saved.GamesPath, dir_.file("roms"));
    EXPECT_EQ(saved.Header, "top");
    EXPECT_EQ(ui::fields_from_settings(saved).games_path, dir_.file("roms"));

    logic.start(values);
    const std::string list = test::read_file(dir_.file("list.lcd"));
    EXPECT_NE(list.find("PACMAN"), std::string::npos) << list;
    EXPECT_NE(list.find("DKONG"), std::string::npos) << list;
    EXPECT_EQ(list.find("SF2CE"), std::string::npos) << list;
}

TEST_F(OwnTitlesTest, AGamesPathThatIsGoneRefusesStartAndKeepsTheEarlierList)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    values.games_path = dir_.file("gone");
    test::write_file(dir_.file("list.lcd"), "earlier list");
    logic.start(values);
    ASSERT_EQ(window_.events_.size(), 1u);
    EXPECT_EQ(window_.events_[0].rfind("error: ", 0), 0u);
    EXPECT_NE(window_.events_[0].find("gone"), std::string::npos) << window_.events_[0];
    EXPECT_EQ(test::read_file(dir_.file("list.lcd")), "earlier list");
}
