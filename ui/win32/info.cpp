#include "info.hpp"

#include "message_box.hpp"
#include "resource.h"
#include "text.hpp"

#include "ui/info.hpp"

namespace {

INT_PTR CALLBACK info_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The text box takes Windows' line ends.
        std::wstring text;
        for (const wchar_t c : calvaro::win32::display_text(calvaro::ui::info_text()))
            text.append(c == L'\n' ? L"\r\n" : std::wstring(1, c));
        SetDlgItemTextW(hwnd, IDC_MEMO1, text.c_str());
        SetFocus(GetDlgItem(hwnd, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            EndDialog(hwnd, LOWORD(wparam));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void TInfoForm::showInfo(HWND owner, HINSTANCE instance)
{
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_INFO), owner, info_proc, 0);
}
