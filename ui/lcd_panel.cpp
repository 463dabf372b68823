#include "lcd_panel.hpp"

#include "lcd_font.hpp"

#include <algorithm>

namespace calvaro::ui {

namespace {

// A cell is 5 dots wide and 8 high, with one dot's gap to the next cell.
constexpr int kCellWidth = kLcdGlyphWidth + 1;
constexpr int kCellHeight = kLcdGlyphHeight + 1;
// The panel's frame around the cells, in dots.
constexpr int kFrame = 3;
// A dot fills this share of its pitch; the rest is the gap between dots.
constexpr double kDotShare = 0.82;

}  // namespace

LcdLayout::LcdLayout(int width, int height, int columns, int rows)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1))
{
    const int dots_wide = columns_ * kCellWidth - 1 + 2 * kFrame;
    const int dots_high = rows_ * kCellHeight - 1 + 2 * kFrame;
    pitch_ = std::max(1, std::min(width / dots_wide, height / dots_high));
    origin_x_ = (width - dots_wide * pitch_) / 2 + kFrame * pitch_;
    origin_y_ = (height - dots_high * pitch_) / 2 + kFrame * pitch_;
}

LcdRect LcdLayout::panel() const
{
    return {origin_x_ - kFrame * pitch_, origin_y_ - kFrame * pitch_, (columns_ * kCellWidth - 1 + 2 * kFrame) * pitch_,
            (rows_ * kCellHeight - 1 + 2 * kFrame) * pitch_};
}

int LcdLayout::corner_radius() const
{
    return pitch_ * 3 / 2;
}

LcdRect LcdLayout::dot(int row, int column, int dot_row, int dot_column) const
{
    const int size = std::max(1, static_cast<int>(pitch_ * kDotShare));
    return {origin_x_ + (column * kCellWidth + dot_column) * pitch_, origin_y_ + (row * kCellHeight + dot_row) * pitch_,
            size, size};
}

void LcdLayout::mark(int row, int points[6]) const
{
    const LcdRect last = dot(row, columns_ - 1, 0, kLcdGlyphWidth - 1);
    const int x = last.x + last.width + pitch_;
    const int y = last.y;
    const int h = kLcdGlyphHeight * pitch_;
    const int corners[6] = {x, y, x + 2 * pitch_, y + h / 2, x, y + h};
    std::copy(corners, corners + 6, points);
}

}  // namespace calvaro::ui
