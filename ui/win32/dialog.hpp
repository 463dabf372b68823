#pragma once
// The one base of every dialog of the window program, modal or not: it
// creates the dialog from its template and reports one that cannot be
// created, keeps the object in the dialog's DWLP_USER and hands it each
// message, reports an exception that leaves a handler instead of letting it
// unwind through user32, forgets its window when Windows destroys it (an
// owned window goes with its owner), and destroys a live window with the
// object. A dialog holds only its handlers.

#include <string>

#include <windows.h>

namespace calvaro::win32 {

class Dialog {
public:
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // The dialog's window; null before it is created and once it is destroyed.
    HWND window() const { return hwnd_; }

protected:
    // name says which window it is in the report of a failed creation.
    Dialog(HINSTANCE instance, std::string name);
    virtual ~Dialog();

    // Creates the dialog from its template, not modal and hidden unless the
    // template shows it. Throws, naming the dialog and Windows' reason, when
    // it cannot be created.
    void create(int template_id, HWND owner);
    // Shows the dialog modally and returns the code that EndDialog gave.
    // Throws when it cannot be shown: a dialog that never opened was not
    // answered.
    INT_PTR show_modal(int template_id, HWND owner);

    // Destroys a live window, its last messages left to Windows: for a
    // dialog's destructor that must free what the window uses after it.
    void destroy();

    // WM_DPICHANGED: the dialog takes the frame that Windows suggests (lparam)
    // for the new DPI.
    void take_suggested_frame(LPARAM lparam) const;

    // Answers a message whose result goes in DWLP_MSGRESULT (WM_NOTIFY,
    // WM_QUERYENDSESSION, WM_SYSCOMMAND...): TRUE for the dialog procedure.
    INT_PTR answer(LRESULT result) const;

    // The dialog's handler: TRUE for a message it handled, FALSE to leave it to
    // Windows, as a dialog procedure answers. It meets WM_DESTROY with the
    // window still set; the base forgets the window after it.
    virtual INT_PTR handle(UINT message, WPARAM wparam, LPARAM lparam) = 0;

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;

private:
    static INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    [[noreturn]] void creation_failed(DWORD error) const;

    std::string name_;
    bool opened_ = false;  // WM_INITDIALOG came
};

}  // namespace calvaro::win32
