/*
 * Keeps the whole byte text and, on each set and each resize, shows fit_words' version of it
 * fitted to the current content width, with words measured in the label's font. The tooltip
 * carries the whole text only when fitting changed it.
 */
#include "wrapped_label.hpp"

#include "text_codec.hpp"

#include "ui/text_fit.hpp"

#include <QFontMetrics>

namespace calvaro::ui {

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void WrappedLabel::setWholeText(const std::string& text)
{
    whole_ = text;
    fit();
}

QString WrappedLabel::wholeText() const
{
    return toQString(whole_);
}

QSize WrappedLabel::minimumSizeHint() const
{
    // No word sets the least width: a wider word is shortened instead.
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    // Ten average characters wide plus the margins and one line tall, so the layout can narrow the
    // label freely.
    return {10 * metrics.averageCharWidth() + margins.left() + margins.right() + 2 * margin(),
            metrics.height() + margins.top() + margins.bottom() + 2 * margin()};
}

void WrappedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void WrappedLabel::fit()
{
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width() - 2 * margin();
    const QString fitted = toQString(fit_words(whole_, width, [&metrics](std::string_view word) {
        return metrics.horizontalAdvance(toQString(std::string(word)));
    }));
    // Text and tooltip are set only when they differ, so an unchanged fit sets nothing.
    if (fitted != text())
        setText(fitted);
    const QString tip = fitted == wholeText() ? QString() : wholeText();
    if (tip != toolTip())
        setToolTip(tip);
}

}  // namespace calvaro::ui
