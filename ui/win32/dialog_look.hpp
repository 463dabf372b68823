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

// The dialog's own font in bold, for the texts that stand out.
HFONT bold_font_of(HWND dialog);
// "Courier New" of the given height in pixels at 96 DPI, scaled to the dialog's DPI.
HFONT fixed_font_for(HWND dialog, int pixels);

}  // namespace calvaro::win32
