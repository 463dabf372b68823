#pragma once
// What the dialogs share in their look: fonts made for a dialog at its DPI.

#include <windows.h>

namespace calvaro::win32 {

// The dialog's own font in bold, for the texts that stand out.
HFONT bold_font_of(HWND dialog);
// "Courier New" of the given height in pixels at 96 DPI, scaled to the dialog's DPI.
HFONT fixed_font_for(HWND dialog, int pixels);

}  // namespace calvaro::win32
