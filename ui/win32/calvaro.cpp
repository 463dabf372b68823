// Calvaro, the window program for Windows: creates the main window, which
// loads the settings, and runs the message loop until the main window, closed
// (which saves the settings), posts WM_QUIT; its code is the program's.

#include "main.hpp"
#include "message_box.hpp"

#include "settings/settings_path.hpp"

#include <commctrl.h>
#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

// A dialog's own keys (Tab, Enter, Escape...), for a dialog that is still there.
bool dialog_message(HWND dialog, MSG& message)
{
    return dialog != nullptr && IsDialogMessageW(dialog, &message);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        MainWindow HeaderEdit(calvaro::settings_files(), instance, calvaro::win32::EndsProgram::Yes);
        ShowWindow(HeaderEdit.window(), show);
        MSG message;
        BOOL got;
        while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
            if (got == -1)
                throw std::runtime_error("The program's messages cannot be read (Windows error " +
                                         std::to_string(GetLastError()) + ")");
            const PreviewDialog* preview = HeaderEdit.preview_dialog();
            if (!dialog_message(HeaderEdit.window(), message) &&
                !(preview != nullptr && dialog_message(preview->window(), message))) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return static_cast<int>(message.wParam);
    } catch (...) {
        // Only the start and a failed loop get here; every handler reports its own.
        calvaro::win32::report_current_exception(nullptr);
        return 1;
    }
}
