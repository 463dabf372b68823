/*
 * Paints a simulated character LCD from byte rows with per-row cut flags, or shows a centred text
 * message instead. setRows and setMessage each clear what the other set, so only one kind of
 * content is ever painted, and both schedule a repaint. All geometry comes from an LcdLayout built
 * fresh from the widget size and the row and column counts, so painting and dotRect always agree
 * after a resize. The colours are packed 0xRRGGBB values.
 */
#include "lcd_display.hpp"

#include "ui/lcd_font.hpp"
#include "ui/lcd_panel.hpp"

#include <QPainter>

#include <algorithm>

namespace calvaro::ui {

namespace {

// The cells of a display with nothing on it yet.
constexpr int kEmptyColumns = 16;
constexpr int kEmptyRows = 2;
constexpr int kEmptyFrame = 3;

// Unpacks 0xRRGGBB into channels: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
QColor colour(std::uint32_t rgb)
{
    return QColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
}

QRect rectOf(const LcdRect& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

}  // namespace

LcdDisplay::LcdDisplay(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("LCD display"));
}

QColor LcdDisplay::panelColor()
{
    return colour(kLcdPanelColour);
}

QColor LcdDisplay::litColor()
{
    return colour(kLcdLitColour);
}

QColor LcdDisplay::unlitColor()
{
    return colour(kLcdUnlitColour);
}

void LcdDisplay::setRows(std::vector<std::string> rows, std::vector<bool> cut)
{
    rows_ = std::move(rows);
    cut_ = std::move(cut);
    // Pads or trims the flags to one per row, so paintEvent can index cut_ by row. A missing flag
    // means the row was not cut.
    cut_.resize(rows_.size(), false);
    message_.clear();
    update();
}

void LcdDisplay::setMessage(const QString& message)
{
    rows_.clear();
    cut_.clear();
    message_ = message;
    update();
}

int LcdDisplay::columns() const
{
    // Only the first row's length is taken, so all rows are expected to be as long as the first.
    return rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
}

LcdLayout LcdDisplay::layout() const
{
    return LcdLayout(width(), height(), columns(), static_cast<int>(rows_.size()));
}

QRect LcdDisplay::dotRect(int row, int column, int dotRow, int dotColumn) const
{
    return rectOf(layout().dot(row, column, dotRow, dotColumn));
}

QSize LcdDisplay::sizeHint() const
{
    // With no rows it still reserves 16 by 2 cells. Each cell is a glyph plus one dot of gap, with
    // a 3-dot frame on each side, and each dot is 3 pixels. For 16 columns of a 5-dot-wide glyph
    // this gives (16*6 + 6)*3 = 306 pixels.
    const int columns = std::max(this->columns(), kEmptyColumns);
    const int rows = std::max(static_cast<int>(rows_.size()), kEmptyRows);
    return QSize((columns * (kLcdGlyphWidth + 1) + 2 * kEmptyFrame) * 3,
                 (rows * (kLcdGlyphHeight + 1) + 2 * kEmptyFrame) * 3);
}

QSize LcdDisplay::minimumSizeHint() const
{
    return QSize(120, 40);
}

void LcdDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const LcdLayout lcd = layout();
    const QRect panel = rectOf(lcd.panel());
    // Antialiasing is on only for the rounded panel. It is turned off again so the dot rectangles
    // are filled without blended edges.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelColor());
    painter.drawRoundedRect(panel, lcd.corner_radius(), lcd.corner_radius());
    painter.setRenderHint(QPainter::Antialiasing, false);

    // A message takes precedence over rows, and painting stops after it.
    if (!message_.isEmpty()) {
        painter.setPen(litColor());
        painter.drawText(panel, Qt::AlignCenter | Qt::TextWordWrap, message_);
        return;
    }
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const std::string& text = rows_[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(text.size()); ++column) {
            const auto glyph = lcd_glyph(static_cast<unsigned char>(text[static_cast<std::size_t>(column)]));
            for (int dotRow = 0; dotRow < kLcdGlyphHeight; ++dotRow) {
                for (int dot = 0; dot < kLcdGlyphWidth; ++dot) {
                    // A byte with no glyph in the font lights every dot, which gives a solid cell.
                    const bool lit = glyph ? lcd_dot_lit(*glyph, dotRow, dot) : true;
                    painter.fillRect(rectOf(lcd.dot(row, column, dotRow, dot)), lit ? litColor() : unlitColor());
                }
            }
        }
        if (cut_[static_cast<std::size_t>(row)]) {
            // A small mark in the frame after the row's last cell: the text was cut here.
            int p[6];
            // Fills p with three x,y pairs, the corners of the triangle drawn below.
            lcd.mark(row, p);
            painter.setBrush(colour(kLcdMarkColour));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawPolygon(QPolygon({QPoint(p[0], p[1]), QPoint(p[2], p[3]), QPoint(p[4], p[5])}));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

}  // namespace calvaro::ui
