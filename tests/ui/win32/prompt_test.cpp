// The long-text prompt during a run from START: an edit taken with OK, a text
// kept with Cancel or the close box, and prompting switched off.

#include "window_fixture.hpp"

#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"

#include <filesystem>

using namespace calvaro;
using calvaro::test::kLongGame;
using calvaro::test::kPromptCaption;
using calvaro::test::read_file;
using calvaro::test::when_dialog_opens;
using calvaro::test::WindowTest;

namespace {

enum class Close { Ok, Cancel, CloseBox };

void close(HWND prompt, Close how)
{
    switch (how) {
    case Close::Ok: SendMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0); break;
    case Close::Cancel: SendMessageW(GetDlgItem(prompt, IDCANCEL), BM_CLICK, 0, 0); break;
    case Close::CloseBox: SendMessageW(prompt, WM_CLOSE, 0, 0); break;
    }
}

}  // namespace

TEST_F(WindowTest, ThePromptTakesAnEditOnlyWithOk)
{
    struct Case {
        Close how;
        std::string title;
    };
    for (const Case& c : {Case{Close::Ok, "Edited"}, Case{Close::Cancel, "A Game Whose Title Is Too Long"},
                          Case{Close::CloseBox, "A Game Whose Title Is Too Long"}}) {
        open_with_history(kLongGame, "LCD length=20\nPrompt=1\n");
        std::wstring game, ruler;
        when_dialog_opens(kPromptCaption, [&](HWND prompt) {
            wchar_t text[128];
            GetDlgItemTextW(prompt, IDC_GAME_LABEL, text, 128);
            game = text;
            GetDlgItemTextW(prompt, IDC_RULER_LABEL, text, 128);
            ruler = text;
            SetDlgItemTextW(prompt, IDC_LONG_TEXT_EDIT, L"Edited");
            close(prompt, c.how);
        });
        click(IDC_START_BUTTON);
        EXPECT_TRUE(test::dialog_was_acted_on());
        EXPECT_EQ(game, L"Game: LONGGAME");
        EXPECT_EQ(ruler, L"1234567890123456789!");
        EXPECT_NE(read_file(list_path_).find("LONGGAME," + c.title + "\r\n"), std::string::npos)
            << read_file(list_path_);
        EXPECT_EQ(IsDlgButtonChecked(window_->window(), IDC_PROMPT_LONG_TEXT_CHECK), BST_CHECKED);
    }
}

TEST_F(WindowTest, DontPromptAgainUnticksThePromptBox)
{
    open_with_history(kLongGame + kLongGame, "LCD length=20\nPrompt=1\n");
    int prompts = 0;
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        ++prompts;
        SendMessageW(GetDlgItem(prompt, IDC_DONT_PROMPT_AGAIN_CHECK), BM_CLICK, 0, 0);
        close(prompt, Close::Cancel);
    });
    click(IDC_START_BUTTON);
    EXPECT_EQ(prompts, 1);  // the rest is cut without asking
    EXPECT_EQ(IsDlgButtonChecked(window_->window(), IDC_PROMPT_LONG_TEXT_CHECK), BST_UNCHECKED);
    const std::string list = read_file(list_path_);
    EXPECT_NE(list.find("LONGGAME,A Game Whose Title \r\n"), std::string::npos) << list;
    // The box stays ticked for the next prompt, as the user left it.
    SendMessageW(GetDlgItem(window_->window(), IDC_PROMPT_LONG_TEXT_CHECK), BM_SETCHECK, BST_CHECKED, 0);
    bool ticked = false;
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        ticked = IsDlgButtonChecked(prompt, IDC_DONT_PROMPT_AGAIN_CHECK) == BST_CHECKED;
        close(prompt, Close::Ok);
    });
    calvaro::test::write_file(list_path_, "");
    calvaro::win32::MessageBoxes::queue_answer(ui::MessageAnswer::Yes);
    click(IDC_START_BUTTON);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(IsDlgButtonChecked(window_->window(), IDC_PROMPT_LONG_TEXT_CHECK), BST_UNCHECKED);
}

// The session ends while a run waits at the prompt: the list's temporary file
// is removed at once, since Windows may end the program from then on. (An open
// file that is removed goes from its folder when it is closed, at the latest
// when the program ends.)
TEST_F(WindowTest, TheEndOfTheSessionRemovesTheRunsTemporaryFile)
{
    open_with_history(kLongGame, "LCD length=20\nPrompt=1\n");
    const auto files_in = [this] {
        return std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator());
    };
    std::ptrdiff_t files_at_prompt = 0;
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        files_at_prompt = files_in();
        SendMessageW(window_->window(), WM_ENDSESSION, TRUE, 0);
        close(prompt, Close::Ok);
    });
    // The run cannot put a list in place once its file has gone.
    calvaro::win32::MessageBoxes::queue_answer(ui::MessageAnswer::Ok);
    click(IDC_START_BUTTON);
    EXPECT_TRUE(test::dialog_was_acted_on());
    EXPECT_EQ(files_at_prompt, 3);  // the settings, the history and the temporary file
    EXPECT_EQ(files_in(), 3);       // the settings, the history and the answer, remembered
    EXPECT_TRUE(std::filesystem::exists(dir_.file("calvaro-edits.txt")));
    EXPECT_FALSE(std::filesystem::exists(list_path_));
}
