// The main window's logic: the settings loaded into the fields, saved at the
// close, what a failed save asks, and a session's end.

#include "fake_front_end.hpp"
#include "support/temp_dir.hpp"
#include "ui/main.hpp"

#include "settings/settings_store.hpp"

#include <gtest/gtest.h>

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
