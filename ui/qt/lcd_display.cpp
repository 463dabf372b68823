#include "lcd_display.hpp"

#include "ui/lcd_font.hpp"

#include <QPainter>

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

LcdDisplay::LcdDisplay(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("LCD display"));
}

QColor LcdDisplay::panelColor()
{
    return QColor(0x1c, 0x2a, 0x10);
}

QColor LcdDisplay::litColor()
{
    return QColor(0xc4, 0xf2, 0x5c);
}

QColor LcdDisplay::unlitColor()
{
    return QColor(0x2b, 0x3d, 0x1c);
}

void LcdDisplay::setRows(std::vector<std::string> rows, std::vector<bool> cut)
{
    rows_ = std::move(rows);
    cut_ = std::move(cut);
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
    return rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
}

LcdDisplay::Grid LcdDisplay::grid() const
{
    const int columns = std::max(this->columns(), 1);
    const int rows = std::max(static_cast<int>(rows_.size()), 1);
    const int dotsWide = columns * kCellWidth - 1 + 2 * kFrame;
    const int dotsHigh = rows * kCellHeight - 1 + 2 * kFrame;
    Grid g;
    g.pitch = std::max(1, std::min(width() / dotsWide, height() / dotsHigh));
    g.origin = QPoint((width() - dotsWide * g.pitch) / 2 + kFrame * g.pitch,
                      (height() - dotsHigh * g.pitch) / 2 + kFrame * g.pitch);
    return g;
}

QRect LcdDisplay::dotRect(int row, int column, int dotRow, int dotColumn) const
{
    const Grid g = grid();
    const int size = std::max(1, static_cast<int>(g.pitch * kDotShare));
    return QRect(g.origin.x() + (column * kCellWidth + dotColumn) * g.pitch,
                 g.origin.y() + (row * kCellHeight + dotRow) * g.pitch, size, size);
}

QSize LcdDisplay::sizeHint() const
{
    const int columns = std::max(this->columns(), 16);
    const int rows = std::max(static_cast<int>(rows_.size()), 2);
    return QSize((columns * kCellWidth + 2 * kFrame) * 3, (rows * kCellHeight + 2 * kFrame) * 3);
}

QSize LcdDisplay::minimumSizeHint() const
{
    return QSize(120, 40);
}

void LcdDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const Grid g = grid();
    const int columns = std::max(this->columns(), 1);
    const int rows = std::max(static_cast<int>(rows_.size()), 1);
    const QRect panel(g.origin.x() - kFrame * g.pitch, g.origin.y() - kFrame * g.pitch,
                      (columns * kCellWidth - 1 + 2 * kFrame) * g.pitch,
                      (rows * kCellHeight - 1 + 2 * kFrame) * g.pitch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(panelColor());
    painter.drawRoundedRect(panel, g.pitch * 1.5, g.pitch * 1.5);
    painter.setRenderHint(QPainter::Antialiasing, false);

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
                    const bool lit = glyph ? lcd_dot_lit(*glyph, dotRow, dot) : true;
                    painter.fillRect(dotRect(row, column, dotRow, dot), lit ? litColor() : unlitColor());
                }
            }
        }
        if (cut_[static_cast<std::size_t>(row)]) {
            // A small mark in the frame after the row's last cell: the text was cut here.
            const QRect last = dotRect(row, columns - 1, 0, kLcdGlyphWidth - 1);
            const int x = last.right() + g.pitch;
            const int y = last.top();
            const int h = kLcdGlyphHeight * g.pitch;
            painter.setBrush(QColor(0xff, 0x8c, 0x1a));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 2 * g.pitch, y + h / 2), QPoint(x, y + h)}));
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

}  // namespace calvaro::ui
