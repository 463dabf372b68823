#pragma once
// How the LCD preview lays out its display on a given area: the panel, each
// dot of each cell, and the mark after a row that holds a cut text, with the
// display's colours. Each toolkit draws these shapes as they stand.

#include <cstdint>

namespace calvaro::ui {

struct LcdRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t kLcdPanelColour = 0x1C2A10;
inline constexpr std::uint32_t kLcdLitColour = 0xC4F25C;
inline constexpr std::uint32_t kLcdUnlitColour = 0x2B3D1C;
inline constexpr std::uint32_t kLcdMarkColour = 0xFF8C1A;

class LcdLayout {
public:
    // A display of columns x rows cells (at least one each), scaled to fill
    // width x height as far as whole dots allow, centred.
    LcdLayout(int width, int height, int columns, int rows);

    int pitch() const { return pitch_; }  // the size of one dot and its gap
    LcdRect panel() const;                // the backlit panel, with its frame
    int corner_radius() const;            // of the panel's rounded corners
    LcdRect dot(int row, int column, int dot_row, int dot_column) const;
    // The mark after a row: a triangle pointing right, in the frame after the
    // row's last cell; its three corners as x0, y0, x1, y1, x2, y2.
    void mark(int row, int points[6]) const;

private:
    int columns_;
    int rows_;
    int pitch_ = 1;
    int origin_x_ = 0;
    int origin_y_ = 0;
};

}  // namespace calvaro::ui
