/*
 * Paints a push button with its icon centred above its caption. The style still draws the bevel,
 * the margins, the pressed shift and the focus frame. sizeHint and paintEvent measure the same
 * stack: icon height, kPictureGap, then one line of text.
 */
#include "picture_button.hpp"

#include <QIcon>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace calvaro::ui {

namespace {

// Space between the picture and the caption.
constexpr int kPictureGap = 4;

}  // namespace

QSize PictureButton::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // The contents are as wide as the wider of icon and caption, and as tall as the icon, the gap
    // and one text line; the style then adds its own margins and frame.
    const QSize contents(std::max(iconSize().width(), fontMetrics().horizontalAdvance(text())),
                         iconSize().height() + kPictureGap + fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The bevel carries the default button's and the pressed button's look.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed button's contents shift by the style's amounts, so picture and caption move
    // together.
    if (isDown()) {
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const int textHeight = fontMetrics().height();
    // Centres the whole stack vertically: with contents 60 high, a 32-pixel icon and 16-pixel
    // text, top is contents.top() + (60 - 32 - 4 - 16) / 2, four pixels down.
    const int top = contents.top() + (contents.height() - iconSize().height() - kPictureGap - textHeight) / 2;
    const QRect pictureArea(contents.left(), top, contents.width(), iconSize().height());
    const QRect textArea(contents.left(), pictureArea.bottom() + 1 + kPictureGap, contents.width(), textHeight);
    const QPixmap picture =
        icon().pixmap(iconSize(), devicePixelRatio(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.drawItemPixmap(pictureArea, Qt::AlignCenter, picture);
    painter.drawItemText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                         text(), QPalette::ButtonText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace calvaro::ui
