#pragma once
// The dot-matrix display of the preview, a window class of its own
// ("CalvaroLcdPanel", which the preview's dialog template names). Each panel
// keeps its own copy of what it shows, handed to it by show_on_lcd_panel.

#include "ui/preview.hpp"

#include <windows.h>

namespace calvaro::win32 {

// Registers the panel's window class, once for the program: a later call does
// nothing.
void register_lcd_panel(HINSTANCE instance);

// The panel shows display (the rows and their marks, or a message) from now
// on, and paints it anew.
void show_on_lcd_panel(HWND panel, const ui::PreviewDisplay& display);

}  // namespace calvaro::win32
