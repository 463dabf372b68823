// The user's own titles in the window logic: the remembered edits that START
// reads, applies and (while prompting) stores, and the games row that keeps a
// run to the user's games.

#include "fake_front_end.hpp"
#include "support/temp_dir.hpp"
#include "ui/main.hpp"
#include "ui/preview.hpp"

#include "settings/settings_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

using namespace calvaro;
using calvaro::test::FakeFrontEnd;
using calvaro::test::TempDir;
using calvaro::ui::FieldValues;
using calvaro::ui::MainWindow;
using calvaro::ui::PreviewModel;
using calvaro::ui::RecordText;

namespace {

// Two games whose titles are too long for 20 columns, and one that fits.
const std::string kHistory = "$info=sf2ce,sf2ceua,\n$bio\nStreet Fighter II': Champion Edition (c) 1992 Capcom\n$end\n"
                             "$info=pacman,\n$bio\nPac-Man (c) 1980 Namco\n$end\n"
                             "$info=dkong,\n$bio\nDonkey Kong (Japan, revision 1) (c) 1981 Nintendo\n$end\n";

// Fixture for the tests below. Each test gets a fresh temporary folder and a fake front end that
// records every error and prompt as a text event, so a test can check what the window said as well
// as what it wrote.
class OwnTitlesTest : public ::testing::Test {
protected:
    TempDir dir_;
    // The test scripts the answers to prompts in prompt_answers_. It reads what the window showed
    // from events_, where prompts start with "prompt: " and errors with "error: ".
    FakeFrontEnd window_;

    // Both settings paths name the same file. That file's folder, the temporary folder, is where
    // edits_file() expects calvaro-edits.txt.
    SettingsFiles files() const { return {dir_.file("calvaro.INI"), dir_.file("calvaro.INI")}; }
    std::string edits_file() const { return dir_.file("calvaro-edits.txt"); }

    // Writes the three-game history anew on each call, then takes the window's loaded values. It
    // points the history path and the list path into the temporary folder, so a run reads kHistory
    // and writes list.lcd there.
    FieldValues fields(MainWindow& logic) const
    {
        test::write_file(dir_.file("history.dat"), kHistory);
        FieldValues values = logic.load();
        values.text(TextField::HistPath) = dir_.file("history.dat");
        values.text(TextField::LCDPath) = dir_.file("list.lcd");
        return values;
    }

    // Keeps only the events that start with "prompt: ". rfind(x, 0) == 0 is a starts-with test.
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

// The edits file goes in the folder of the second settings path, the one the window saves, not the
// first.
TEST_F(OwnTitlesTest, TheEditsFileStandsBesideTheSettingsFileTheWindowSaves)
{
    const SettingsFiles files{"/opt/calvaro/calvaro.INI", "/home/user/.config/calvaro/calvaro.INI"};
    EXPECT_EQ(ui::edits_path_for(files), std::filesystem::path("/home/user/.config/calvaro/calvaro-edits.txt"));
}

// Pac-Man fits in 20 columns, so only the two long titles are asked about. That gives two prompts
// and two scripted answers, in history order.
TEST_F(OwnTitlesTest, AnAnswerOfThePromptIsStoredAndTheNextStartAsksNothing)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    values.prompt = true;
    // The first title is edited, the second kept as it stands.
    window_.prompt_answers_ = {{true, "SF2 Champion Ed.", false}, {true, "Donkey Kong (Japan, revision 1)", false}};
    logic.start(values);
    EXPECT_EQ(prompts().size(), 2u);
    // The stored format is one line per title: the history's title, a tab, the user's text. A
    // title kept unchanged is stored too, mapped to itself, so it is not asked about again.
    const std::string stored = test::read_file(edits_file());
    EXPECT_NE(stored.find("Street Fighter II': Champion Edition\tSF2 Champion Ed.\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Donkey Kong (Japan, revision 1)\tDonkey Kong (Japan, revision 1)\n"), std::string::npos)
        << stored;

    // The next history file: nothing is asked, and the list shows the answers.
    window_.events_.clear();
    // prompt is still true here. Nothing is asked only because both long titles now have stored
    // answers.
    logic.start(values);
    EXPECT_TRUE(prompts().empty());
    const std::string list = test::read_file(dir_.file("list.lcd"));
    EXPECT_NE(list.find("SF2 Champion Ed."), std::string::npos) << list;
    EXPECT_NE(list.find("Donkey Kong (Japan, revision 1)"), std::string::npos) << list;
}

// The user's settings folder config/calvaro does not exist yet. Storing the first answer must
// create the nested folders rather than fail.
TEST_F(OwnTitlesTest, TheFirstAnswerIsStoredBeforeTheUsersFolderWasEverMade)
{
    const std::string folder = dir_.file("config") + "/calvaro";
    MainWindow logic(window_, {dir_.file("calvaro.INI"), folder + "/calvaro.INI"});
    FieldValues values = fields(logic);
    values.prompt = true;
    window_.prompt_answers_ = {{true, "SF2 Champion Ed.", false}};
    logic.start(values);
    EXPECT_NE(test::read_file(folder + "/calvaro-edits.txt").find("\tSF2 Champion Ed.\n"), std::string::npos);
}

TEST_F(OwnTitlesTest, CancelStoresNothingAndAnEditMadeByHandIsReadAtTheNextStart)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    values.prompt = true;
    logic.start(values);  // both prompts closed with Cancel
    EXPECT_EQ(prompts().size(), 2u);
    // Cancel creates no edits file at all, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(edits_file()));

    // Written in Notepad while the window stays open.
    test::write_file(edits_file(), "\xEF\xBB\xBF# mine\r\nPac-Man\tPuck Man\r\n");
    // With prompting off, the stored edit still replaces the title. Edits are read at every start,
    // not only while prompting.
    values.prompt = false;
    logic.start(values);
    const std::string list = test::read_file(dir_.file("list.lcd"));
    // The list line is the upper-case name, a comma, then the edited title in place of "Pac-Man".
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
        // The list is seeded with a known text, so any write by the refused run would show up in
        // the check further down.
        test::write_file(dir_.file("list.lcd"), "earlier list");
        test::write_file(edits_file(), c.edits);
        MainWindow logic(window_, files());
        FieldValues values = fields(logic);
        logic.start(values);
        // Asserted, not expected, so events_[0] is known to exist before the checks that follow
        // read it.
        ASSERT_EQ(window_.events_.size(), 1u) << c.name;
        EXPECT_EQ(window_.events_[0].rfind("error: ", 0), 0u) << c.name;
        EXPECT_NE(window_.events_[0].find("calvaro-edits.txt"), std::string::npos) << c.name;
        EXPECT_NE(window_.events_[0].find(c.names), std::string::npos) << c.name << ": " << window_.events_[0];
        EXPECT_EQ(test::read_file(dir_.file("list.lcd")), "earlier list") << c.name;
        EXPECT_EQ(test::read_file(edits_file()), c.edits) << c.name;  // the user's file is left to mend
    }
}

// The settings file has Header but no GamesPath key. An empty games path means every game is
// converted.
TEST_F(OwnTitlesTest, TheGamesRowIsSavedUnderItsKeyAndKeepsTheRunToTheGames)
{
    test::write_file(dir_.file("calvaro.INI"), "[Default]\nHeader=top\n");
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    EXPECT_EQ(values.games_path, "");  // a settings file without the key: every game
    EXPECT_EQ(ui::settings_from_fields(values).GamesPath, "");

    std::filesystem::create_directory(dir_.file("roms"));
    // The names differ in letter case and archive type, and galaga has no history record. The run
    // must match PACMAN.zip and dkong.7z to their records and leave out SF2CE, which has no file.
    for (const char* game : {"PACMAN.zip", "dkong.7z", "galaga.zip"})
        test::write_file(dir_.file("roms") + "/" + game, "");
    values.games_path = dir_.file("roms");
    // close_query saves the fields to the settings file and returns whether the window may close.
    // The reload checks that GamesPath is written and the existing Header key survives.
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

// A games folder that does not exist is refused before the run writes anything. The single error
// names the missing path.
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

TEST_F(OwnTitlesTest, APreviewEditIsSavedAtOnceShownAndUsedByTheNextStart)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    PreviewModel preview;
    preview.set_edits(logic.reload_edits());
    preview.load(values.text(TextField::HistPath));
    ASSERT_EQ(preview.listed_count(), 3u);
    EXPECT_EQ(preview.status(), "3 records");  // no edit yet: as before
    EXPECT_EQ(preview.edit_text(0, RecordText::Title), "Street Fighter II': Champion Edition");
    // At the 20 columns shown here, the cut falls right after the blank that follows "II':".
    EXPECT_EQ(preview.display(0).rows[0], "Street Fighter II': ");  // cut

    // keep writes the edit to the edits file at once. The next start reads it from there.
    ASSERT_TRUE(preview.keep(0, RecordText::Title, "SF2 Champion Edition"));
    EXPECT_NE(test::read_file(edits_file()).find("Street Fighter II': Champion Edition\tSF2 Champion Edition\n"),
              std::string::npos);
    EXPECT_EQ(preview.edit_text(0, RecordText::Title), "SF2 Champion Edition");
    // history_text still gives the history's own title, while edit_text gives the user's text.
    EXPECT_EQ(preview.history_text(0, RecordText::Title), "Street Fighter II': Champion Edition");
    EXPECT_EQ(preview.display(0).rows[0], "SF2 Champion Edition");
    // A label lists every name in upper case, then the title in use, and adds "(edited)" when an
    // edit replaced it.
    EXPECT_EQ(preview.label(0), "SF2CE,SF2CEUA   SF2 Champion Edition   (edited)");
    EXPECT_EQ(preview.label(1), "PACMAN   Pac-Man");
    // "used" counts stored edits that match a listed record, and "not used" counts the rest.
    EXPECT_EQ(preview.status(), "3 records. Edits: 1 used, 0 not used.");

    // An edit wider than the display is used as given, and marked.
    ASSERT_TRUE(preview.keep(1, RecordText::Title, "Pac-Man, the one that started it"));
    const ui::PreviewDisplay wide = preview.display(1);
    EXPECT_EQ(wide.rows[0], "Pac-Man, the one tha");
    EXPECT_TRUE(wide.marked[0]);
    // keep returns false for an empty text and stores nothing.
    EXPECT_FALSE(preview.keep(1, RecordText::Copyright, ""));  // an empty text is never stored

    logic.start(values);
    const std::string list = test::read_file(dir_.file("list.lcd"));
    EXPECT_NE(list.find("SF2CE,SF2 Champion Edition"), std::string::npos) << list;
    EXPECT_NE(list.find("PACMAN,Pac-Man, the one that started it"), std::string::npos) << list;

    // Forget: the file loses the edit at once, the display shows the history's text again.
    ASSERT_TRUE(preview.forget(0, RecordText::Title));
    EXPECT_FALSE(preview.forget(0, RecordText::Title));  // nothing left to forget
    EXPECT_EQ(test::read_file(edits_file()).find("SF2 Champion Edition"), std::string::npos);
    EXPECT_EQ(preview.edit_text(0, RecordText::Title), "Street Fighter II': Champion Edition");
    EXPECT_EQ(preview.label(0), "SF2CE,SF2CEUA   Street Fighter II': Champion Edition");
    // With the edit forgotten, the next run writes the history's title again.
    logic.start(values);
    EXPECT_EQ(test::read_file(dir_.file("list.lcd")).find("SF2 Champion Edition"), std::string::npos);
}

// The edit rows take a record's texts when another record is picked, and only
// then: a redraw of the same record leaves what the user is typing.
TEST_F(OwnTitlesTest, TheEditRowsTakeTheTextsOfEachNewlyPickedRecord)
{
    MainWindow logic(window_, files());
    PreviewModel preview;
    preview.set_edits(logic.reload_edits());
    preview.load(fields(logic).text(TextField::HistPath));
    ASSERT_TRUE(preview.keep(1, RecordText::Title, "Puck Man"));

    EXPECT_TRUE(preview.refill_edit_rows(0));
    EXPECT_FALSE(preview.refill_edit_rows(0));  // the same record, drawn again
    EXPECT_TRUE(preview.refill_edit_rows(1));
    EXPECT_TRUE(preview.refill_edit_rows(std::nullopt));  // nothing picked: empty rows
    EXPECT_TRUE(preview.refill_edit_rows(1));
    // After a search the list holds only the matching records, and indices refer to that shorter
    // list.
    preview.search("sf2");  // the same records listed otherwise
    EXPECT_TRUE(preview.refill_edit_rows(0));
    EXPECT_FALSE(preview.refill_edit_rows(0));
    // Reading the file again makes index 0 a new record, so the rows are refilled even though the
    // index did not change.
    preview.load(fields(logic).text(TextField::HistPath));  // read again: its records are new
    EXPECT_TRUE(preview.refill_edit_rows(0));
    // After edits_changed, the rows of the same record are refilled as well.
    preview.edits_changed();  // a run stored answers: the rows show them
    EXPECT_TRUE(preview.refill_edit_rows(0));

    // Packs a row's text, its editable flag and its forgettable flag into a tuple, so each case
    // compares in one line.
    const auto row = [&preview](std::optional<std::size_t> at, RecordText which) {
        const PreviewModel::EditRow shown = preview.edit_row(at, which);
        return std::tuple(shown.text, shown.editable, shown.forgettable);
    };
    EXPECT_EQ(row(1, RecordText::Title), std::tuple(std::string("Puck Man"), true, true));
    EXPECT_EQ(row(1, RecordText::Copyright), std::tuple(std::string("(c) 1980 Namc"), true, false));
    EXPECT_EQ(row(std::nullopt, RecordText::Title), std::tuple(std::string(), false, false));
    // An index past the three listed records gives an empty row that cannot be edited, not a
    // failure.
    EXPECT_EQ(row(7, RecordText::Title), std::tuple(std::string(), false, false));  // past the list
}

TEST_F(OwnTitlesTest, APreviewEditKeepsWhatTheUserWroteInTheFileMeanwhile)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    PreviewModel preview;
    preview.set_edits(logic.reload_edits());
    preview.load(values.text(TextField::HistPath));
    // keep reads the file again before writing. The line added by hand survives, and it counts as
    // "not used" because no record has that title.
    test::write_file(edits_file(), "Gone Game\tGone\n");  // by hand, with the preview open
    ASSERT_TRUE(preview.keep(1, RecordText::Title, "Puck Man"));
    const std::string stored = test::read_file(edits_file());
    EXPECT_NE(stored.find("Gone Game\tGone\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Pac-Man\tPuck Man\n"), std::string::npos) << stored;
    EXPECT_EQ(preview.status(), "3 records. Edits: 1 used, 1 not used.");

    // A line broken by hand meanwhile: the keep fails, naming the file, and the file stays.
    test::write_file(edits_file(), "no tab here\n");
    // On a broken file, keep throws EditsFileError instead of returning false. It leaves the file
    // as the user wrote it.
    EXPECT_THROW(preview.keep(1, RecordText::Copyright, "Namco 1980"), EditsFileError);
    EXPECT_EQ(test::read_file(edits_file()), "no tab here\n");

    // A preview opened on such a file makes no edit at all. The window says
    // why, and, as no run was refused, the panel keeps the last run's texts.
    window_.events_.clear();
    // reload_edits reports the broken file as one error and returns nullptr.
    EXPECT_EQ(logic.reload_edits(), nullptr);
    ASSERT_EQ(window_.events_.size(), 1u);
    EXPECT_EQ(window_.events_[0].rfind("error: ", 0), 0u) << window_.events_[0];
    PreviewModel refused;
    // A preview given no edits refuses every keep and never writes the file.
    refused.set_edits(nullptr);
    refused.load(values.text(TextField::HistPath));
    EXPECT_FALSE(refused.keep(1, RecordText::Title, "Puck Man"));
    EXPECT_EQ(test::read_file(edits_file()), "no tab here\n");
}

TEST_F(OwnTitlesTest, WithAGamesListThePreviewListsOnlyThoseGames)
{
    MainWindow logic(window_, files());
    FieldValues values = fields(logic);
    // The games list ignores '#' lines, matches names in any letter case, and skips names that
    // have no record. Only Pac-Man is left out.
    test::write_file(dir_.file("mine.txt"), "# my cabinet\nDKONG\nsf2ce\nnot-in-history\n");
    struct Case {
        const char* name;
        std::string games;
        std::size_t listed;
        std::string status;
    };
    const Case cases[] = {
        {"every game", "", 3, "3 records"},
        {"a text file", dir_.file("mine.txt"), 2, "2 records. 1 left out by your games list."},
    };
    for (const Case& c : cases) {
        PreviewModel preview;
        // An empty games path means no games list, so every record is listed.
        preview.set_games_path(c.games);
        preview.load(values.text(TextField::HistPath));
        EXPECT_EQ(preview.listed_count(), c.listed) << c.name;
        EXPECT_EQ(preview.status(), c.status) << c.name;
    }
    PreviewModel preview;
    // A games list that cannot be found lists nothing, and the status names the file.
    preview.set_games_path(dir_.file("gone.txt"));
    preview.load(values.text(TextField::HistPath));
    EXPECT_EQ(preview.listed_count(), 0u);
    EXPECT_NE(preview.status().find("gone.txt"), std::string::npos) << preview.status();
}
