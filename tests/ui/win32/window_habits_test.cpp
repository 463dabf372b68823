// What a Windows user expects of the main window: a history file dropped from
// Explorer, a Save dialog for the list file, and the bold texts at any DPI.

#include "window_fixture.hpp"

#include "ui/win32/message_box.hpp"
#include "ui/win32/resource.h"
#include "ui/win32/text.hpp"

#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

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

// A drop as Explorer makes it: a DROPFILES header, then the paths, each ended
// by a null, and one more null.
HDROP make_drop(const std::vector<std::wstring>& paths)
{
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    names += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Whether the drop's memory was freed (DragFinish frees it).
bool freed(HDROP drop)
{
    return GlobalFlags(drop) == GMEM_INVALID_HANDLE;
}

}  // namespace

// One file dropped becomes the history path, as Browse sets it, and nothing
// runs; several files, a folder, or a path that the ANSI code page cannot
// hold are refused with a message, and the field keeps its path. The drop's
// memory is freed each time.
TEST_F(WindowTest, AFileDroppedFromExplorer)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> dropped;  // in the test's folder; a name ending in "\" is a folder
        bool taken;
        std::string message;  // the end of the refusal
    };
    const Case cases[] = {
        {"one file", {L"history.zip"}, true, ""},
        {"two files",
         {L"history.zip", L"other.dat"},
         false,
         "Drop one history file on the window: 2 files were dropped."},
        {"a folder", {L"mame\\"}, false, " is a folder: drop the history file itself on the window."},
        {"outside the code page", {L"\u0131.dat"}, false, "cannot hold every character of it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_with_history(kOneGameHistory);
        MessageBoxes::clear_for_test();
        const std::filesystem::path folder = std::filesystem::path(history_path_).parent_path();
        std::vector<std::wstring> paths;
        for (const std::wstring& name : c.dropped) {
            std::wstring path = folder.wstring() + L"\\" + name;
            if (path.back() == L'\\') {
                path.pop_back();
                std::filesystem::create_directory(path);
            }
            paths.push_back(path);
        }
        if (!c.taken)
            MessageBoxes::queue_answer(MessageAnswer::Ok);
        const HDROP drop = make_drop(paths);
        SendMessageW(window_->window(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        EXPECT_TRUE(freed(drop));
        const std::string path = window_->field_values().text(TextField::HistPath);
        if (c.taken) {
            EXPECT_EQ(path, *win32::path_bytes(paths.front()));
            EXPECT_EQ(text_of(IDC_HISTORY_PATH_EDIT), *win32::path_bytes(paths.front()));
            EXPECT_TRUE(MessageBoxes::shown_texts().empty());
        } else {
            EXPECT_EQ(path, history_path_);
            ASSERT_EQ(MessageBoxes::shown_texts().size(), 1u);
            const std::string shown = MessageBoxes::shown_texts().front();
            EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), c.message.size())), c.message) << shown;
        }
        // Nothing ran.
        EXPECT_FALSE(std::filesystem::exists(list_path_));
        EXPECT_FALSE(IsWindowVisible(control(IDC_PROGRESS_LABEL)));
    }
}

// A drop during a run is dropped, as keys and clicks are, and its memory is
// freed all the same: here while the run's prompt is open, whose loop takes it.
TEST_F(WindowTest, ADropDuringARunIsDroppedAndFreed)
{
    open_with_history(kLongGame, "LCD length=20\nPrompt=1\n");
    const HDROP drop = make_drop({std::filesystem::path(dir_.file("other.dat")).wstring()});
    HWND main_window = window_->window();
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        PostMessageW(main_window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        PostMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    });
    click(IDC_START_BUTTON);
    EXPECT_TRUE(test::dialog_was_acted_on());
    take_all_messages();
    EXPECT_TRUE(freed(drop));
    EXPECT_EQ(window_->field_values().text(TextField::HistPath), history_path_);
    EXPECT_TRUE(MessageBoxes::shown_texts().empty());
}

namespace {

// The texts of a combo box's items.
std::vector<std::wstring> combo_items(HWND combo)
{
    std::vector<std::wstring> items;
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(
            static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

}  // namespace

// The list file's Browse is the system's Save dialog, with LCD lists and all
// files, offering list.lcd; a name typed without an extension gets ".lcd".
// The history file's Browse keeps its Open dialog.
TEST_F(WindowTest, TheListFileIsChosenInASaveDialog)
{
    open_with_history(kOneGameHistory);
    std::vector<std::wstring> filters;
    std::wstring offered;
    when_dialog_opens(L"Save As", [&](HWND dialog) {
        filters = combo_items(GetDlgItem(dialog, cmb1));
        offered = win32::window_text(GetDlgItem(dialog, cmb13));
        SetDlgItemTextW(dialog, cmb13, L"mine");
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    click(IDC_BROWSE_LIST_BUTTON);
    ASSERT_TRUE(test::dialog_was_acted_on());
    EXPECT_EQ(filters, (std::vector<std::wstring>{L"LCD list (*.lcd)", L"All files (*.*)"}));
    EXPECT_EQ(offered, L"list.lcd");
    EXPECT_EQ(window_->field_values().text(TextField::LCDPath), dir_.file("mine.lcd"));

    when_dialog_opens(L"Open", [&](HWND dialog) {
        filters = combo_items(GetDlgItem(dialog, cmb1));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    click(IDC_BROWSE_HISTORY_BUTTON);
    ASSERT_TRUE(test::dialog_was_acted_on());
    EXPECT_EQ(filters, (std::vector<std::wstring>{L"History files (*.dat;*.xml;*.zip;*.7z;*.gz)", L"All files (*.*)"}));
    EXPECT_EQ(window_->field_values().text(TextField::HistPath), history_path_);
}

namespace {

LOGFONTW font_of(HWND window)
{
    LOGFONTW look{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof look, &look);
    return look;
}

}  // namespace

// The progress texts are bold in the dialog's font, and stay so when the
// window moves to a monitor of another DPI: Windows then gives every control
// the dialog's new font, a regular one, and the window makes its pictures anew.
TEST_F(WindowTest, TheProgressTextsStayBoldAtAnyDpi)
{
    open_with_history(kOneGameHistory);
    const auto check = [&](const LOGFONTW& regular) {
        for (const int id : {IDC_PROGRESS_WHAT_LABEL, IDC_PROGRESS_COUNT_LABEL}) {
            const LOGFONTW label = font_of(control(id));
            EXPECT_EQ(label.lfWeight, FW_BOLD) << id;
            EXPECT_EQ(label.lfHeight, regular.lfHeight) << id;
            EXPECT_EQ(std::wstring(label.lfFaceName), std::wstring(regular.lfFaceName)) << id;
        }
    };
    {
        SCOPED_TRACE("at the start");
        check(font_of(window_->window()));
    }
    // The dialog's font at 144 DPI, as Windows makes it and gives it to each control.
    LOGFONTW larger = font_of(window_->window());
    larger.lfHeight = larger.lfHeight * 3 / 2;
    HFONT font = CreateFontIndirectW(&larger);
    for (HWND child = GetWindow(window_->window(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    {
        SCOPED_TRACE("given the font at 144 DPI");
        check(larger);
    }
    // The window's own remaking at the new DPI keeps them bold in the dialog's font.
    RECT frame{};
    GetWindowRect(window_->window(), &frame);
    RECT suggested{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                   frame.top + (frame.bottom - frame.top) * 3 / 2};
    SendMessageW(window_->window(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    take_all_messages();
    {
        SCOPED_TRACE("after WM_DPICHANGED");
        check(font_of(window_->window()));
    }
    window_.reset();  // before the font its controls show
    DeleteObject(font);
}

// The prompt's "Game:" line is bold too, whatever font it is given.
TEST_F(WindowTest, ThePromptsGameLineStaysBold)
{
    open_with_history(kLongGame, "LCD length=20\nPrompt=1\n");
    LONG weight = 0, given_weight = 0;
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        HWND game = GetDlgItem(prompt, IDC_GAME_LABEL);
        weight = font_of(game).lfWeight;
        SendMessageW(game, WM_SETFONT, SendMessageW(prompt, WM_GETFONT, 0, 0), FALSE);
        given_weight = font_of(game).lfWeight;
        CheckDlgButton(prompt, IDC_DONT_PROMPT_AGAIN_CHECK, BST_CHECKED);
        PostMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    });
    click(IDC_START_BUTTON);
    ASSERT_TRUE(test::dialog_was_acted_on());
    EXPECT_EQ(weight, FW_BOLD);
    EXPECT_EQ(given_weight, FW_BOLD);
}
