#pragma once
// Static controls whose texts wrap at their blanks and always read whole: the
// height of a text's lines at a width, measured as the control draws them,
// and a word too wide for a line (a long path) shortened around an ellipsis,
// as ui's fit_words does it, with the whole text in a tooltip then.

#include <string>

#include <windows.h>

namespace calvaro::win32 {

// The height of the control's text wrapped at width pixels, in the control's
// font, as a left-aligned static control draws it: at least one line.
int wrapped_height(HWND control, int width);

// The width of the control's text on one line, in the control's font.
int text_width(HWND control);

// A tooltip window for the controls of owner, shown over a static control
// whose text is cut.
HWND create_tooltip(HWND owner);

// Shows text (Windows-1252 bytes) on the static control, fitted to width
// pixels; while a word is shortened, the tooltip shows the whole text over
// the control, else it shows nothing for it. The control needs SS_NOTIFY for
// the tooltip to see the mouse.
void show_wrapped(HWND control, const std::string& text, int width, HWND tooltip);

}  // namespace calvaro::win32
