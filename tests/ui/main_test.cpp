// The main window's logic: the settings loaded into the fields, saved at the
// close, what a failed save asks, and a session's end.

#include "fake_front_end.hpp"
#include "support/temp_dir.hpp"
#include "ui/main.hpp"

#include "settings/settings_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

using namespace calvaro;
using calvaro::test::FakeFrontEnd;
using calvaro::test::TempDir;
using calvaro::ui::FieldValues;
using calvaro::ui::MainWindow;
using calvaro::ui::MessageAnswer;
using calvaro::ui::SessionEnd;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    TempDir dir_;
    FakeFrontEnd window_;

    SettingsFiles files(const std::string& save) { return {dir_.file("calvaro.INI"), save}; }
};

}  // namespace

TEST_F(MainWindowTest, TheFieldsShowTheSettingsFile)
{
    test::write_file(dir_.file("calvaro.INI"), "[Default]\nHeader=top\nLCD length=95\nLCD lines=4\nCenter=2\n");
    MainWindow logic(window_, files(dir_.file("calvaro.INI")));
    const FieldValues fields = logic.load();
    EXPECT_EQ(fields.text(TextField::Header), "top");
    EXPECT_EQ(fields.text(TextField::DefPre), "*");
    EXPECT_EQ(fields.columns, "80");
    EXPECT_EQ(fields.row_index, 2);
    EXPECT_TRUE(fields.center);
}

TEST_F(MainWindowTest, AClosesSavesTheFields)
{
    MainWindow logic(window_, files(dir_.file("saved.INI")));
    FieldValues fields = logic.load();
    fields.text(TextField::Footer) = "bottom";
    fields.columns = "0";  // a typed number is saved as it reads
    EXPECT_TRUE(logic.close_query(fields));
    const ConversionSettings saved = load_settings(dir_.file("saved.INI"));
    EXPECT_EQ(saved.Footer, "bottom");
    EXPECT_EQ(saved.LCDLength, 1);
    EXPECT_TRUE(window_.events_.empty());
}

TEST_F(MainWindowTest, AFailedSave)
{
    // A folder where a file stands: the settings file cannot be written.
    test::write_file(dir_.file("blocker"), "");
    const std::string unwritable = dir_.file("blocker") + "/calvaro.INI";
    const std::string question = "question (default No): Close without saving the settings?";
    struct Case {
        const char* name;
        std::string save;
        int row_index;
        std::deque<MessageAnswer> answers;
        bool closes;
        bool asks;
    };
    const Case cases[] = {
        {"the file cannot be written: Yes closes", unwritable, 1, {MessageAnswer::Yes}, true, true},
        {"the file cannot be written: No stays", unwritable, 1, {MessageAnswer::No}, false, true},
        {"the file cannot be written: closing the question stays", unwritable, 1, {MessageAnswer::Closed}, false, true},
        {"no row count: the user can mend it, nothing is asked", dir_.file("ok.INI"), -1, {}, false, false},
    };
    for (const auto& c : cases) {
        window_.events_.clear();
        window_.answers_ = c.answers;
        MainWindow logic(window_, files(c.save));
        FieldValues fields = logic.load();
        fields.row_index = c.row_index;
        EXPECT_EQ(logic.close_query(fields), c.closes) << c.name;
        ASSERT_FALSE(window_.events_.empty()) << c.name;
        EXPECT_EQ(window_.events_[0].rfind("error: ", 0), 0u) << c.name;
        EXPECT_EQ(window_.events_[0].back(), '.') << c.name;  // the report ends its sentence
        EXPECT_EQ(window_.events_.size() == 2 && window_.events_[1] == question, c.asks) << c.name;
    }
}

TEST_F(MainWindowTest, TheSessionsEnd)
{
    test::write_file(dir_.file("blocker"), "");
    const std::string unwritable = dir_.file("blocker") + "/calvaro.INI";
    {
        MainWindow logic(window_, files(dir_.file("saved.INI")));
        EXPECT_EQ(logic.session_end(logic.load(), false), SessionEnd::Allow);
        EXPECT_TRUE(std::filesystem::exists(dir_.file("saved.INI")));
    }
    {
        MainWindow logic(window_, files(unwritable));
        EXPECT_EQ(logic.session_end(logic.load(), false), SessionEnd::Refuse);
        EXPECT_TRUE(window_.events_.empty());  // nobody to ask
        window_.answers_ = {MessageAnswer::Yes};
        EXPECT_EQ(logic.session_end(logic.load(), true), SessionEnd::Allow);
        window_.answers_ = {MessageAnswer::No};
        EXPECT_EQ(logic.session_end(logic.load(), true), SessionEnd::Refuse);
    }
}

TEST_F(MainWindowTest, ARunHoldsTheWindow)
{
    test::write_file(dir_.file("history.dat"), "$info=long,\n$bio\n" + std::string(30, 'x') + " (c) 1990 X.\n");
    MainWindow logic(window_, files(dir_.file("saved.INI")));
    FieldValues fields = logic.load();
    fields.text(TextField::HistPath) = dir_.file("history.dat");
    fields.text(TextField::LCDPath) = dir_.file("list.lcd");
    fields.prompt = true;
    bool closed = true;
    SessionEnd ended = SessionEnd::Allow;
    // The desktop asks while the prompt is open.
    window_.while_prompting_ = [&] {
        closed = logic.close_query(fields);
        ended = logic.session_end(fields, true);
    };
    logic.start(fields);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ended, SessionEnd::Refuse);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("saved.INI")));
    EXPECT_TRUE(logic.close_query(fields));
}

// START refuses a column text that is no whole number, naming the field and
// the text, and opens no file; a number, hexadecimal too, goes to the run as
// typed, whose own check refuses one too small.
TEST_F(MainWindowTest, StartRefusesAColumnTextThatIsNoNumber)
{
    test::write_file(dir_.file("history.dat"), "$info=moonrace,\n$bio\nMoon Racer (c) 1981 Example Corp.\n");
    struct Case {
        const char* columns;
        std::string error;      // the message the window shows, if any
        std::string copyright;  // the entry's second line in the list written, if any
    };
    const Case cases[] = {
        {"", "The Columns field is empty: please type the number of columns.", ""},
        {"3-4", "The Columns field holds \"3-4\", which is not a whole number.", ""},
        {"+-", "The Columns field holds \"+-\", which is not a whole number.", ""},
        {"7.5", "The Columns field holds \"7.5\", which is not a whole number.", ""},
        {"0x14", "", "\\r\\n(c) 1981 Example Cor\r\n"},  // 20 columns: cut to them
        {"200", "", "\\r\\n(c) 1981 Example Corp\r\n"},
        {"-5", "The LCD is too small: -5 columns, and 2 rows need at least 1.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        std::filesystem::remove(dir_.file("list.lcd"));
        FakeFrontEnd window;
        MainWindow logic(window, files(dir_.file("saved.INI")));
        FieldValues fields = logic.load();
        fields.text(TextField::HistPath) = dir_.file("history.dat");
        fields.text(TextField::LCDPath) = dir_.file("list.lcd");
        fields.columns = c.columns;
        logic.start(fields);
        std::vector<std::string> shown;
        std::copy_if(window.events_.begin(), window.events_.end(), std::back_inserter(shown),
                     [](const std::string& e) { return !e.starts_with("progress: "); });
        EXPECT_EQ(shown, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{"error: " + c.error});
        ASSERT_EQ(std::filesystem::exists(dir_.file("list.lcd")), !c.copyright.empty());
        EXPECT_TRUE(c.copyright.empty() ||
                    test::read_file(dir_.file("list.lcd")).find(c.copyright) != std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir_.file("saved.INI")));
    }
}

// While the column field holds no number, a close, a session's end and the
// preview take the number it last held (from the settings file, or typed),
// not 1.
TEST_F(MainWindowTest, AColumnTextThatIsNoNumberKeepsTheLastNumber)
{
    test::write_file(dir_.file("calvaro.INI"), "[Default]\nLCD length=24\n");
    struct Case {
        std::vector<const char*> typed;  // the field's texts, one change after another
        int kept;
    };
    const Case cases[] = {
        {{""}, 24},
        {{"3", "3-"}, 3},
        {{"0x1A", "", "+-"}, 26},
        {{"", "40"}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.back());
        for (const bool session_end : {false, true}) {
            std::filesystem::remove(dir_.file("saved.INI"));
            MainWindow logic(window_, files(dir_.file("saved.INI")));
            FieldValues fields = logic.load();
            for (const char* text : c.typed) {
                fields.columns = text;
                logic.columns_changed(text);
            }
            EXPECT_EQ(logic.kept_settings(fields).LCDLength, c.kept);  // what the preview follows
            const bool closes =
                session_end ? logic.session_end(fields, false) == SessionEnd::Allow : logic.close_query(fields);
            EXPECT_TRUE(closes);
            EXPECT_EQ(load_settings(dir_.file("saved.INI")).LCDLength, c.kept);
        }
    }
    EXPECT_TRUE(window_.events_.empty());
}

// After a run that finished, START refused for its column text hides that
// run's texts before it says why.
TEST_F(MainWindowTest, AColumnsRefusalHidesTheEarlierRunsTexts)
{
    test::write_file(dir_.file("history.dat"), "$info=moonrace,\n$bio\nMoon Racer (c) 1981 X.\n");
    MainWindow logic(window_, files(dir_.file("saved.INI")));
    FieldValues fields = logic.load();
    fields.text(TextField::HistPath) = dir_.file("history.dat");
    fields.text(TextField::LCDPath) = dir_.file("list.lcd");
    logic.start(fields);
    ASSERT_EQ(window_.events_.back(), "progress: Processing finished! | 1 records created");
    window_.events_.clear();
    fields.columns = "";
    logic.start(fields);
    EXPECT_EQ(window_.events_,
              (std::vector<std::string>{"hide progress",
                                        "error: The Columns field is empty: please type the number of columns."}));
}
