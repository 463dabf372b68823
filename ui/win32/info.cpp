/*
 * Fills and runs the modal program information dialog. show_info builds a temporary InfoDialog and
 * blocks in show_modal, while handle loads the text once on WM_INITDIALOG and ends the dialog with
 * the id of OK or Cancel.
 */
#include "info.hpp"

#include "resource.h"
#include "text.hpp"

#include "ui/info.hpp"

InfoDialog::InfoDialog(HINSTANCE instance) : Dialog(instance, "program information")
{}

void InfoDialog::show_info(HWND owner, HINSTANCE instance)
{
    InfoDialog(instance).show_modal(IDD_INFO, owner);
}

INT_PTR InfoDialog::handle(UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The text box takes Windows' line ends.
        std::wstring text;
        for (const wchar_t c : calvaro::win32::display_text(calvaro::ui::info_text()))
            text.append(c == L'\n' ? L"\r\n" : std::wstring(1, c));
        SetDlgItemTextW(hwnd_, IDC_INFO_VIEW, text.c_str());
        SetFocus(GetDlgItem(hwnd_, IDOK));
        // FALSE keeps the focus on OK as set above; TRUE would let the dialog manager choose the
        // control.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
            EndDialog(hwnd_, LOWORD(wparam));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
