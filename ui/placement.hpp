#pragma once
// Where the preview opens, and how large, as a rule of rectangles: frames
// include the windows' borders, in the desktop's coordinates.

namespace calvaro::ui {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};
struct Size {
    int width = 0, height = 0;
};

// The preview goes beside the main window, so that it hides nothing of it: to
// its right where the screen (its work area) has room, else to its left, else
// below it, else above it. Where no side has room for its size, it takes the
// roomiest side that holds its smallest size and shrinks to it: the left or
// the right first, then below or above.
//
// Where not even that fits (a small screen, or a large DPI), it lies over the
// main window, but clear of fields, the controls that it follows (the columns,
// the rows, centring): below them or above them, else to their right or left,
// whole where it fits there, else shrunk as above, else in the roomiest of
// those four places, shrunk to it. It stays inside the screen.
Rect preview_frame(const Rect& main_frame, const Rect& fields, Size preview, Size smallest, const Rect& screen);

}  // namespace calvaro::ui
