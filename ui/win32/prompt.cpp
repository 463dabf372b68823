#include "prompt.hpp"

#include "dialog_look.hpp"
#include "resource.h"
#include "text.hpp"
#include "wrapped_text.hpp"

#include <algorithm>

namespace {

// The edit field's and the ruler's font, in pixels at 96 DPI.
constexpr int kFixedFontPixels = 12;

}  // namespace

PromptDialog::PromptDialog(HINSTANCE instance) : Dialog(instance, "long-text prompt")
{}

PromptDialog::~PromptDialog()
{
    if (fixed_ != nullptr)
        DeleteObject(fixed_);
}

calvaro::PromptResult PromptDialog::prompt_for_long_text(HWND owner, const calvaro::ui::PromptRequest& request)
{
    request_ = request;
    result_ = calvaro::PromptResult{false, request.text, dont_prompt_};
    show_modal(IDD_PROMPT, owner);
    return result_;
}

void PromptDialog::init()
{
    using calvaro::win32::display_text;
    SetDlgItemTextW(hwnd_, IDC_GAME_LABEL, display_text(request_.game).c_str());
    SetDlgItemTextW(hwnd_, IDC_LONG_TEXT_EDIT, display_text(request_.text).c_str());
    SetDlgItemTextW(hwnd_, IDC_RULER_LABEL, display_text(request_.ruler).c_str());
    CheckDlgButton(hwnd_, IDC_DONT_PROMPT_AGAIN_CHECK, dont_prompt_ ? BST_CHECKED : BST_UNCHECKED);
    set_look();
    // The whole text is selected, ready to be replaced, with the caret at its
    // start, so that the edit shows the beginning, where the ruler counts from.
    HWND edit_control = GetDlgItem(hwnd_, IDC_LONG_TEXT_EDIT);
    SendMessageW(edit_control, EM_SETSEL, static_cast<WPARAM>(GetWindowTextLengthW(edit_control)), 0);
    SetFocus(edit_control);
}

void PromptDialog::set_look()
{
    calvaro::win32::keep_bold(GetDlgItem(hwnd_, IDC_GAME_LABEL));
    // The new font is in place before the old one goes: a control never holds
    // a deleted font.
    HFONT fixed = calvaro::win32::fixed_font_for(hwnd_, kFixedFontPixels);
    SendDlgItemMessageW(hwnd_, IDC_LONG_TEXT_EDIT, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), TRUE);
    SendDlgItemMessageW(hwnd_, IDC_RULER_LABEL, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), TRUE);
    if (fixed_ != nullptr)
        DeleteObject(fixed_);
    fixed_ = fixed;
    make_room_for_explanation();
    // The ruler's first digit stands under the edit's first character.
    RECT edit{};
    GetWindowRect(GetDlgItem(hwnd_, IDC_LONG_TEXT_EDIT), &edit);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&edit), 2);
    const auto margins = static_cast<DWORD>(SendDlgItemMessageW(hwnd_, IDC_LONG_TEXT_EDIT, EM_GETMARGINS, 0, 0));
    RECT ruler{};
    HWND ruler_control = GetDlgItem(hwnd_, IDC_RULER_LABEL);
    GetWindowRect(ruler_control, &ruler);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&ruler), 2);
    const int left = edit.left + GetSystemMetrics(SM_CXEDGE) + LOWORD(margins);
    SetWindowPos(ruler_control, nullptr, left, ruler.top, ruler.right - left, ruler.bottom - ruler.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void PromptDialog::make_room_for_explanation()
{
    const auto rect_of = [this](HWND control) {
        RECT rect{};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    HWND explanation = GetDlgItem(hwnd_, IDC_EXPLANATION_LABEL);
    const RECT label = rect_of(explanation);
    const int needed = calvaro::win32::wrapped_height(explanation, label.right - label.left);
    if (needed > label.bottom - label.top)
        SetWindowPos(explanation, nullptr, 0, 0, label.right - label.left, needed,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // At least a pixel's room between its last line and the edit field: the
    // controls below move down as far as it needs, and the dialog grows with them.
    constexpr int kLeastGap = 2;
    const int lower = label.top + needed + kLeastGap - rect_of(GetDlgItem(hwnd_, IDC_LONG_TEXT_EDIT)).top;
    if (lower <= 0)
        return;
    for (const int id : {IDC_LONG_TEXT_EDIT, IDC_RULER_LABEL, IDC_DONT_PROMPT_AGAIN_CHECK, IDOK, IDCANCEL}) {
        HWND control = GetDlgItem(hwnd_, id);
        const RECT at = rect_of(control);
        SetWindowPos(control, nullptr, at.left, at.top + lower, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + lower,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PromptDialog::finish(bool ok)
{
    result_.ok = ok;
    result_.text = calvaro::win32::display_bytes(calvaro::win32::window_text(GetDlgItem(hwnd_, IDC_LONG_TEXT_EDIT)));
    dont_prompt_ = IsDlgButtonChecked(hwnd_, IDC_DONT_PROMPT_AGAIN_CHECK) == BST_CHECKED;
    result_.dont_prompt_again = dont_prompt_;
    EndDialog(hwnd_, ok ? IDOK : IDCANCEL);
}

INT_PTR PromptDialog::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: init(); return FALSE;  // the focus is set
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lparam) == GetDlgItem(hwnd_, IDC_RULER_LABEL)) {
            const auto dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, RGB(128, 128, 128));
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK: finish(true); return TRUE;
        case IDCANCEL: finish(false); return TRUE;  // Cancel, Escape and the close box
        }
        return FALSE;
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI: the suggested frame, and the fonts
        // and the ruler made again for it, as the other dialogs do.
        take_suggested_frame(lparam);
        set_look();
        return TRUE;
    }
    }
    return FALSE;
}
