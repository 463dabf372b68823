// The windows' lives: a run holds the main window and the preview (their
// input dropped, their close refused, the session's end refused), a dialog
// that cannot be created is reported and never taken for an answer, the
// preview forgets its window when its owner takes it along, and only the
// program's own main window ends the program's message loop.

#include "window_fixture.hpp"

#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"

#include <filesystem>

using namespace calvaro;
using calvaro::test::kLongGame;
using calvaro::test::kOneGameHistory;
using calvaro::test::kPromptCaption;
using calvaro::test::read_file;
using calvaro::test::take_all_messages;
using calvaro::test::when_dialog_opens;
using calvaro::test::WindowTest;
using calvaro::test::write_file;
using calvaro::ui::MessageAnswer;
using calvaro::win32::MessageBoxes;

namespace {

const std::string kShortGames = "$info=one,\n$bio\nOne\n$info=two,\n$bio\nTwo\n";

// The user's input, as it reaches a window: a character typed into a field
// of the main window and into the preview's search field, and a click on
// the main window's "Center texts".
void post_input(HWND main_window, HWND preview)
{
    PostMessageW(GetDlgItem(main_window, IDC_HEADER_EDIT), WM_CHAR, L'x', 1);
    PostMessageW(GetDlgItem(preview, IDC_SEARCH_EDIT), WM_CHAR, L'x', 1);
    HWND center = GetDlgItem(main_window, IDC_CENTER_CHECK);
    PostMessageW(center, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(center, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

std::wstring text_in(HWND dialog, int id)
{
    wchar_t text[128] = L"";
    GetDlgItemTextW(dialog, id, text, 128);
    return text;
}

// Refuses, from a hook, the creation of the window captioned refused_caption:
// what Windows does to a dialog it cannot make.
std::wstring refused_caption;

LRESULT CALLBACK refuse_window(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW* window = reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
        if (window->lpszName != nullptr && !IS_INTRESOURCE(window->lpszName) && window->lpszName == refused_caption)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

class RefusedWindow {
public:
    explicit RefusedWindow(std::wstring caption)
    {
        refused_caption = std::move(caption);
        hook_ = SetWindowsHookExW(WH_CBT, refuse_window, nullptr, GetCurrentThreadId());
    }
    ~RefusedWindow() { UnhookWindowsHookEx(hook_); }
    RefusedWindow(const RefusedWindow&) = delete;
    RefusedWindow& operator=(const RefusedWindow&) = delete;

private:
    HHOOK hook_ = nullptr;
};

}  // namespace

// The input reaches the windows when no run holds them: the other cases show
// input that would act.
TEST_F(WindowTest, WithoutARunTheInputActs)
{
    open_with_history(kOneGameHistory);
    click(IDC_PREVIEW_BUTTON);
    HWND preview = window_->preview_dialog()->window();
    const std::string header = text_of(IDC_HEADER_EDIT);
    post_input(window_->window(), preview);
    take_all_messages();
    EXPECT_EQ(text_of(IDC_HEADER_EDIT), "x" + header);  // typed where the caret stands, at the start
    EXPECT_EQ(text_in(preview, IDC_SEARCH_EDIT), L"x");
    EXPECT_EQ(IsDlgButtonChecked(window_->window(), IDC_CENTER_CHECK), BST_CHECKED);
}

// Input to the main window and to the preview during a run is dropped: what
// comes while the prompt is open (the prompt's own loop takes it), and what
// comes between entries (the run takes it at its paints' pace and at its end).
TEST_F(WindowTest, ARunDropsTheInputToTheMainWindowAndThePreview)
{
    enum class When { PromptOpen, BetweenEntries };
    for (const When when : {When::PromptOpen, When::BetweenEntries}) {
        SCOPED_TRACE(when == When::PromptOpen ? "with the prompt open" : "between entries");
        open_with_history(kLongGame + kShortGames, "LCD length=20\nPrompt=1\n");
        click(IDC_PREVIEW_BUTTON);
        HWND main_window = window_->window();
        HWND preview = window_->preview_dialog()->window();
        const std::string header = text_of(IDC_HEADER_EDIT);
        when_dialog_opens(kPromptCaption, [&](HWND prompt) {
            post_input(main_window, preview);
            SetDlgItemTextW(prompt, IDC_LONG_TEXT_EDIT, L"Edited");
            if (when == When::PromptOpen)  // the prompt's loop takes the input before it closes
                PostMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
            else  // the input waits for the run
                SendMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
        });
        click(IDC_START_BUTTON);
        EXPECT_TRUE(test::dialog_was_acted_on());
        take_all_messages();  // what a run left waiting would act now
        EXPECT_EQ(text_of(IDC_HEADER_EDIT), header);
        EXPECT_EQ(text_in(preview, IDC_SEARCH_EDIT), L"");
        EXPECT_EQ(IsDlgButtonChecked(main_window, IDC_CENTER_CHECK), BST_UNCHECKED);
        EXPECT_NE(read_file(list_path_).find("LONGGAME,Edited"), std::string::npos) << read_file(list_path_);
        EXPECT_EQ(text_of(IDC_PROGRESS_COUNT_LABEL), "3 records created");
    }
}

// During a run the close box and Alt+F4 (SC_CLOSE) close neither window, and
// the end of the desktop session is refused; after it both act again.
TEST_F(WindowTest, ARunRefusesTheCloseAndTheEndOfTheSession)
{
    open_with_history(kLongGame, "LCD length=20\nPrompt=1\n");
    click(IDC_PREVIEW_BUTTON);
    HWND main_window = window_->window();
    HWND preview = window_->preview_dialog()->window();
    LRESULT session_end = -1;
    bool both_there = false;
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        SendMessageW(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
        SendMessageW(preview, WM_SYSCOMMAND, SC_CLOSE, 0);
        SendMessageW(preview, WM_CLOSE, 0, 0);
        session_end = SendMessageW(main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        both_there = IsWindow(main_window) && IsWindowVisible(preview);
        SendMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    });
    click(IDC_START_BUTTON);
    ASSERT_TRUE(test::dialog_was_acted_on());
    EXPECT_EQ(session_end, FALSE);
    EXPECT_TRUE(both_there);
    EXPECT_NE(read_file(list_path_).find("LONGGAME,"), std::string::npos);

    EXPECT_EQ(SendMessageW(main_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageW(preview, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindowVisible(preview));
    SendMessageW(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(main_window));
}

// A prompt that cannot be opened was not answered: the run ends with the
// report, and neither a list with the text uncut (what Cancel gives) nor any
// other replaces the list that was there.
TEST_F(WindowTest, APromptThatCannotBeOpenedIsReportedAndEndsTheRun)
{
    open_with_history(kLongGame + kShortGames, "LCD length=20\nPrompt=1\n");
    write_file(list_path_, "earlier list\r\n");
    MessageBoxes::queue_answer(MessageAnswer::Yes);  // overwrite
    MessageBoxes::queue_answer(MessageAnswer::Ok);   // the report
    {
        const RefusedWindow refused(kPromptCaption);
        click(IDC_START_BUTTON);
    }
    const auto shown = MessageBoxes::shown_texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("The long-text prompt cannot be opened", 0), 0u) << shown[1];
    EXPECT_EQ(read_file(list_path_), "earlier list\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator()),
              3);  // the settings, the history and the list: no temporary file left
    EXPECT_FALSE(window_->running());
    EXPECT_EQ(text_of(IDC_PROGRESS_WHAT_LABEL), "Stopped: see the message.");
    EXPECT_EQ(text_of(IDC_PROGRESS_COUNT_LABEL), "");  // no list was written
}

// The other dialogs that cannot be opened are reported too, and leave the
// main window as it was.
TEST_F(WindowTest, ADialogThatCannotBeOpenedIsReported)
{
    struct Case {
        std::wstring caption;
        int button;
        std::string report;
    };
    for (const Case& c : {Case{L"LCD preview", IDC_PREVIEW_BUTTON, "The LCD preview cannot be opened"},
                          Case{L"Program info", IDC_ABOUT_BUTTON, "The program information cannot be opened"}}) {
        open_with_history(kOneGameHistory);
        MessageBoxes::clear_for_test();
        MessageBoxes::queue_answer(MessageAnswer::Ok);
        {
            const RefusedWindow refused(c.caption);
            click(c.button);
        }
        // Windows' reason, if it gives one, follows.
        const auto shown = MessageBoxes::shown_texts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(c.report, 0), 0u) << shown[0];
        EXPECT_EQ(window_->preview_dialog(), nullptr);
        EXPECT_TRUE(IsWindow(window_->window()));
    }
}

// The main window, the preview's owner, is destroyed first: Windows destroys
// the preview with it, and the preview forgets its window rather than keep a
// handle that Windows may give to another window.
TEST_F(WindowTest, ThePreviewForgetsItsWindowWhenItsOwnerIsDestroyed)
{
    open_with_history(kOneGameHistory);
    click(IDC_PREVIEW_BUTTON);
    const PreviewDialog* preview = window_->preview_dialog();
    HWND preview_window = preview->window();
    ASSERT_TRUE(IsWindow(preview_window));
    SendMessageW(window_->window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window_->window(), nullptr);
    EXPECT_FALSE(IsWindow(preview_window));
    EXPECT_EQ(preview->window(), nullptr);
}

// Only the program's own main window ends the message loop when it is
// destroyed, with WM_QUIT; a test's main window leaves the loop running.
TEST_F(WindowTest, OnlyTheProgramsMainWindowPostsQuit)
{
    for (const win32::EndsProgram ends : {win32::EndsProgram::No, win32::EndsProgram::Yes}) {
        window_ = std::make_unique<MainWindow>(SettingsFiles{settings_file_, settings_file_}, GetModuleHandleW(nullptr),
                                               ends);
        SendMessageW(window_->window(), WM_CLOSE, 0, 0);
        EXPECT_EQ(window_->window(), nullptr);
        MSG quit{};
        const bool posted = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(posted, ends == win32::EndsProgram::Yes);
        EXPECT_TRUE(!posted || quit.wParam == 0);  // the code the program returns
    }
}
