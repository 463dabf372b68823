// Texts that must read whole in the preview and in the prompt: each static
// control is as tall as its wrapped lines at its width, stands beside no other
// control, and a word too wide for it is shortened, with the whole text in a
// tooltip. The preview's list grows with the dialog, and its status names the
// file it reads on a painted dialog before the read starts.

#include "window_fixture.hpp"

#include "ui/win32/preview.hpp"
#include "ui/win32/resource.h"
#include "ui/win32/text.hpp"

#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace calvaro;
using calvaro::test::kLongGame;
using calvaro::test::kPromptCaption;
using calvaro::test::TempDir;
using calvaro::test::when_dialog_opens;
using calvaro::test::WindowTest;
using calvaro::test::write_file;

namespace {

RECT rect_in(HWND dialog, HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The rectangle that DrawText needs for the control's text at the control's
// width, in its font, as a static control draws it.
RECT needed_for(HWND control)
{
    RECT inside{};
    GetClientRect(control, &inside);
    const std::wstring text = win32::window_text(control);
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, inside.right, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return needed;
}

// What keeps the static control id from showing its whole text in the dialog,
// or empty.
std::string cut_off(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    const RECT at = rect_in(dialog, control);
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT needed = needed_for(control);
    std::string fault;
    const std::string name = "control " + std::to_string(id);
    if (at.left < 0 || at.top < 0 || at.right > client.right || at.bottom > client.bottom)
        fault += name + " stands outside the dialog; ";
    if (needed.bottom > at.bottom - at.top)
        fault += name + " is " + std::to_string(at.bottom - at.top) + " high, its text needs " +
                 std::to_string(needed.bottom) + "; ";
    if (needed.right > at.right - at.left)
        fault += name + " is " + std::to_string(at.right - at.left) + " wide, a word needs " +
                 std::to_string(needed.right) + "; ";
    for (HWND other = GetWindow(dialog, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
        RECT both{};
        const RECT other_at = rect_in(dialog, other);
        if (other != control && IsWindowVisible(other) && IntersectRect(&both, &at, &other_at))
            fault += name + " overlaps control " + std::to_string(GetDlgCtrlID(other)) + "; ";
    }
    return fault;
}

// The tooltip's text over the control, or empty when it has none.
std::wstring tip_over(HWND tooltip, HWND dialog, int id)
{
    wchar_t text[1024] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, id));
    tool.lpszText = text;
    if (!SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
        return {};
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return text;
}

void resize(HWND dialog, int width, int height)
{
    SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// A damaged archive's message, in a folder with a long name of no blanks, and a cut text's
// note, read whole at the dialog's least size, narrow, by default and maximized.
TEST(PreviewTexts, MessagesAndNotesReadWholeAtAnySize)
{
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Downloads-from-the-arcade-site-of-old-games");
    const std::string cut = (dir.path() / "Downloads-from-the-arcade-site-of-old-games" / "cut.zip").string();
    std::filesystem::copy_file(CALVARO_TEST_ARCHIVES "/truncated.zip", cut);
    write_file(dir.file("history.dat"), kLongGame);
    PreviewDialog preview(nullptr);
    HWND dialog = preview.window();
    ShowWindow(dialog, SW_SHOW);
    RECT normal{};
    GetWindowRect(dialog, &normal);
    MINMAXINFO limits{};
    SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    ASSERT_GT(limits.ptMinTrackSize.y, 0);
    struct Size {
        const char* name;
        int width, height;  // 0: maximized
    };
    const Size sizes[] = {{"default", normal.right - normal.left, normal.bottom - normal.top},
                          {"least", limits.ptMinTrackSize.x, limits.ptMinTrackSize.y},
                          {"narrow", limits.ptMinTrackSize.x, normal.bottom - normal.top},
                          {"maximized", 0, 0}};
    for (const bool damaged : {true, false}) {
        preview.load_history(damaged ? cut : dir.file("history.dat"));
        if (!damaged) {
            preview.set_geometry(RowMode::Two, 4, false);
            ASSERT_FALSE(preview.shown().note.empty());
        }
        for (const Size& size : sizes) {
            if (size.width == 0) {
                ShowWindow(dialog, SW_MAXIMIZE);
            } else {
                ShowWindow(dialog, SW_RESTORE);
                // The dialog keeps room for its texts: it takes no smaller size.
                SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
                resize(dialog, std::max<int>(size.width, limits.ptMinTrackSize.x),
                       std::max<int>(size.height, limits.ptMinTrackSize.y));
            }
            for (const int id : {IDC_STATUS_LABEL, IDC_CUT_LABEL, IDC_NOTE_LABEL})
                EXPECT_EQ(cut_off(dialog, id), "") << size.name << (damaged ? ", damaged archive" : ", cut text");
            if (damaged &&
                win32::display_bytes(win32::window_text(GetDlgItem(dialog, IDC_STATUS_LABEL))) != preview.status()) {
                EXPECT_EQ(tip_over(preview.tooltip(), dialog, IDC_STATUS_LABEL), win32::display_text(preview.status()))
                    << size.name;
            }
        }
        ShowWindow(dialog, SW_RESTORE);
    }
    // At the least width the path cannot wrap: it is shortened, the reason stays.
    SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    resize(dialog, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y);
    preview.load_history(cut);
    const std::wstring shown = win32::window_text(GetDlgItem(dialog, IDC_STATUS_LABEL));
    EXPECT_NE(shown.find(L'\u2026'), std::wstring::npos) << win32::utf8(shown);
    EXPECT_EQ(tip_over(preview.tooltip(), dialog, IDC_STATUS_LABEL), win32::display_text(preview.status()));
    const std::wstring whole = win32::display_text(preview.status());
    EXPECT_EQ(shown.substr(shown.rfind(L' ')), whole.substr(whole.rfind(L' ')));
}

// The dialog's paint, with the status it shows then.
LRESULT CALLBACK note_paint(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR painted)
{
    if (message == WM_PAINT)
        reinterpret_cast<std::vector<std::wstring>*>(painted)->push_back(
            win32::window_text(GetDlgItem(hwnd, IDC_STATUS_LABEL)));
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

TEST(PreviewTexts, TheDialogShowsTheFileItReadsAndManyRows)
{
    TempDir dir;
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "$info=game" + std::to_string(i) + ",\n$bio\nGame " + std::to_string(i) + " (c) 1990 X.\n";
    write_file(dir.file("history.dat"), many);
    PreviewDialog preview(nullptr);
    HWND dialog = preview.window();
    std::vector<std::wstring> painted;
    SetWindowSubclass(dialog, note_paint, 1, reinterpret_cast<DWORD_PTR>(&painted));
    // As the main window does: shown, and read at once.
    ShowWindow(dialog, SW_SHOW);
    preview.load_history(dir.file("history.dat"));
    RemoveWindowSubclass(dialog, note_paint, 1);
    bool reading = false;
    for (const std::wstring& status : painted)
        reading = reading || status == L"Reading history.dat\u2026";
    EXPECT_TRUE(reading) << painted.size() << " paints";
    EXPECT_EQ(preview.status(), "40 records");

    HWND list = GetDlgItem(dialog, IDC_RECORD_LIST);
    const int at_default = ListView_GetCountPerPage(list);
    EXPECT_GT(at_default, 7);
    ShowWindow(dialog, SW_MAXIMIZE);
    EXPECT_GT(ListView_GetCountPerPage(list), at_default + 5);
}

// The explanation "...please edit it below:" keeps its lines above the edit field.
TEST_F(WindowTest, ThePromptsExplanationReadsWholeAboveTheEdit)
{
    open_with_history(kLongGame, "LCD length=20\nPrompt=1\n");
    std::string fault;
    RECT label{}, edit{}, check{}, ok{}, client{};
    when_dialog_opens(kPromptCaption, [&](HWND prompt) {
        fault = cut_off(prompt, IDC_EXPLANATION_LABEL);
        label = rect_in(prompt, GetDlgItem(prompt, IDC_EXPLANATION_LABEL));
        edit = rect_in(prompt, GetDlgItem(prompt, IDC_LONG_TEXT_EDIT));
        check = rect_in(prompt, GetDlgItem(prompt, IDC_DONT_PROMPT_AGAIN_CHECK));
        ok = rect_in(prompt, GetDlgItem(prompt, IDOK));
        GetClientRect(prompt, &client);
        SendMessageW(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    });
    click(IDC_START_BUTTON);
    ASSERT_TRUE(test::dialog_was_acted_on());
    EXPECT_EQ(fault, "");
    EXPECT_LE(label.bottom, edit.top);
    EXPECT_LT(edit.bottom, check.top);
    EXPECT_LE(ok.bottom, client.bottom);
}
