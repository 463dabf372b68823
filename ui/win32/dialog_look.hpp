#pragma once
// What the dialogs share in their look: fonts made for a dialog at its DPI.

#include <windows.h>

#include <commctrl.h>

namespace calvaro::win32 {

// The window's DPI: per monitor where Windows tells it (Windows 10 and
// later), the system's otherwise.
int dpi_of_window(HWND window);

// A picture on a button, from an icon resource, at the size of 18 pixels at
// 96 DPI scaled to the window's DPI: above the caption, or alone when the
// button has none. Made anew when the DPI changes.
class ButtonPicture {
public:
    ButtonPicture() = default;
    ~ButtonPicture();
    ButtonPicture(const ButtonPicture&) = delete;
    ButtonPicture& operator=(const ButtonPicture&) = delete;

    void set(HWND button, HINSTANCE instance, int icon_id, bool above_caption);

private:
    HIMAGELIST images_ = nullptr;
};

// Keeps a text of a dialog bold, for the texts that stand out: whatever font
// it is given from now on, it shows that font in bold, and it is given the
// dialog's font now. Windows gives every control of a dialog the dialog's new
// font when the dialog moves to a monitor of another DPI, which would
// otherwise take the bold away. The bold font goes with the control.
void keep_bold(HWND text);
// "Courier New" of the given height in pixels at 96 DPI, scaled to the dialog's DPI.
HFONT fixed_font_for(HWND dialog, int pixels);

}  // namespace calvaro::win32
