#pragma once
// The dot-matrix font of the LCD preview: each printable ASCII character as 5 x 8
// dots, like the character ROM of an LCD module. Any other byte has no glyph.

#include <array>
#include <cstdint>
#include <optional>

namespace calvaro::ui {

constexpr int kLcdGlyphWidth = 5;
constexpr int kLcdGlyphHeight = 8;

// One row a byte, the leftmost dot in bit 4.
using LcdGlyph = std::array<std::uint8_t, kLcdGlyphHeight>;

// The glyph of a byte from 0x20 to 0x7E; nothing for any other byte.
std::optional<LcdGlyph> lcd_glyph(unsigned char byte);

// Whether the dot at (row, dot), counted from the top left, is lit.
bool lcd_dot_lit(const LcdGlyph& glyph, int row, int dot);

}  // namespace calvaro::ui
