// What the Windows main window shows when START does not give a list: a
// column text that is no number, refused before the run, and the progress
// panel after a run that an error stopped or that never started.

#include "window_fixture.hpp"

#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"
#include "ui/win32/text.hpp"

#include "settings/settings_store.hpp"

#include <filesystem>

using namespace calvaro;
using calvaro::test::kDamagedHistoryXml;
using calvaro::test::kOneGameHistory;
using calvaro::test::WindowTest;
using calvaro::test::write_file;
using calvaro::ui::MessageAnswer;
using calvaro::win32::MessageBoxes;

// START says what is wrong and writes nothing; the close then saves the
// number the field last held, not 1.
TEST_F(WindowTest, AColumnTextThatIsNoNumberIsRefused)
{
    struct Case {
        const wchar_t* typed;
        std::string message;
    };
    const Case cases[] = {
        {L"", "The Columns field is empty: please type the number of columns."},
        {L"3-4", "The Columns field holds \"3-4\", which is not a whole number."},
        {L"+-", "The Columns field holds \"+-\", which is not a whole number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        open_with_history(kOneGameHistory);
        MessageBoxes::clear_for_test();
        SetWindowTextW(control(IDC_COLUMNS_SPIN), L"3");
        SetWindowTextW(control(IDC_COLUMNS_SPIN), c.typed);
        MessageBoxes::queue_answer(MessageAnswer::Ok);
        click(IDC_START_BUTTON);
        EXPECT_EQ(MessageBoxes::shown_texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(list_path_));
        EXPECT_FALSE(IsWindowVisible(control(IDC_PROGRESS_LABEL)));
        SendMessageW(window_->window(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(window_->window()));
        EXPECT_EQ(load_settings(settings_file_).LCDLength, 3);
    }
}

// A history file damaged after its first entry: the panel says the run
// stopped, with no count of records that were never written, and the error is reported.
TEST_F(WindowTest, ARunStoppedByAnErrorSaysSoInThePanel)
{
    open_with_history("");
    const std::string damaged = dir_.file("history.xml");
    write_file(damaged, kDamagedHistoryXml);
    ASSERT_TRUE(window_->take_browsed_path(TextField::HistPath, win32::path_text(damaged)));
    MessageBoxes::queue_answer(MessageAnswer::Ok);
    click(IDC_START_BUTTON);
    EXPECT_EQ(MessageBoxes::shown_texts().size(), 1u);
    EXPECT_TRUE(IsWindowVisible(control(IDC_PROGRESS_WHAT_LABEL)));
    EXPECT_EQ(text_of(IDC_PROGRESS_WHAT_LABEL), "Stopped: see the message.");
    EXPECT_EQ(text_of(IDC_PROGRESS_COUNT_LABEL), "");
    EXPECT_FALSE(std::filesystem::exists(list_path_));
}

// After a run that finished, a run that fails before it starts hides the
// texts, which would read as its own; the next run shows them again.
TEST_F(WindowTest, ARunThatNeverStartsHidesTheEarlierTexts)
{
    open_with_history(kOneGameHistory);
    click(IDC_START_BUTTON);
    EXPECT_EQ(text_of(IDC_PROGRESS_WHAT_LABEL), "Processing finished!");
    ASSERT_TRUE(window_->take_browsed_path(TextField::LCDPath, win32::path_text(dir_.file("missing-folder/list.lcd"))));
    MessageBoxes::queue_answer(MessageAnswer::Ok);  // the file error's report
    click(IDC_START_BUTTON);
    EXPECT_EQ(MessageBoxes::shown_texts().size(), 1u);
    for (const int id : {IDC_PROGRESS_LABEL, IDC_PROGRESS_WHAT_LABEL, IDC_PROGRESS_COUNT_LABEL})
        EXPECT_FALSE(IsWindowVisible(control(id))) << id;
    ASSERT_TRUE(window_->take_browsed_path(TextField::LCDPath, win32::path_text(list_path_)));
    MessageBoxes::queue_answer(MessageAnswer::Yes);  // overwrite
    click(IDC_START_BUTTON);
    EXPECT_TRUE(IsWindowVisible(control(IDC_PROGRESS_LABEL)));
    EXPECT_EQ(text_of(IDC_PROGRESS_COUNT_LABEL), "1 records created");
}
