// Calvaro, the window program for Windows: creates the main window, which
// loads the settings, and runs the message loop until the main window closes
// (which saves the settings).

#include "main.hpp"
#include "message_box.hpp"

#include "settings/settings_path.hpp"

#include <commctrl.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        THeaderEdit HeaderEdit(calvaro::settings_files(), instance);
        HWND window = HeaderEdit.window();
        ShowWindow(window, show);
        MSG message;
        while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
            const TPreviewForm* preview = HeaderEdit.preview_form();
            if (!IsDialogMessageW(window, &message) &&
                (preview == nullptr || !IsDialogMessageW(preview->window(), &message))) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return 0;
    } catch (...) {
        // Only the start itself can get here; every handler reports its own.
        calvaro::win32::report_current_exception(nullptr);
        return 1;
    }
}
