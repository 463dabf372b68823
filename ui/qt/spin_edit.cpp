/*
 * A line edit for a column number, with up and down arrows inside its right edge. Arrows, Up and
 * Down keys, typed characters and leaving the field all go through ui/'s column rules; a refused
 * character beeps and emits characterRefused.
 */
#include "spin_edit.hpp"

#include "text_codec.hpp"

#include "ui/fields.hpp"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace calvaro::ui {

namespace {

// The constructor reserves this same width as the right text margin, so the text never runs under
// the arrows.
constexpr int kArrowWidth = 15;
// A held arrow repeats its step after this long, then at this interval.
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType type, const char* name)
{
    auto* arrow = new QToolButton(parent);
    arrow->setObjectName(QString::fromLatin1(name));
    arrow->setArrowType(type);
    // The arrows never take the focus themselves; their pressed signal hands it to the field
    // instead.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setCursor(Qt::ArrowCursor);
    arrow->setAutoRepeat(true);
    arrow->setAutoRepeatDelay(kRepeatDelayMs);
    arrow->setAutoRepeatInterval(kRepeatIntervalMs);
    return arrow;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QLineEdit(parent), up_(makeArrow(this, Qt::UpArrow, "upArrow")),
      down_(makeArrow(this, Qt::DownArrow, "downArrow"))
{
    setTextMargins(0, 0, kArrowWidth, 0);
    // Pressing an arrow puts the focus into the field, as clicking it would.
    for (QToolButton* arrow : {up_, down_})
        connect(
            arrow, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    // A held arrow emits clicked again on each auto-repeat, so it keeps stepping after the delay,
    // once per interval.
    connect(
        up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

int SpinEdit::value() const
{
    return column_number(toBytes(text()));
}

void SpinEdit::setValue(long long number)
{
    setText(toQString(column_text(number)));
}

void SpinEdit::stepBy(int steps)
{
    setText(toQString(stepped_column_text(toBytes(text()), steps)));
}

bool SpinEdit::acceptsTyped(const QString& text) const
{
    const std::u32string separator = QLocale().decimalPoint().toStdU32String();
    for (const char32_t c : text.toStdU32String())
        if (!column_accepts_typed(c, separator))
            return false;
    return true;
}

void SpinEdit::refuse()
{
    QApplication::beep();
    emit characterRefused();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    // Up and Down step the number rather than move the cursor, and never reach QLineEdit.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    // Only plain typing is filtered; shortcuts such as Ctrl+V (paste) go through.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Keys with no text, such as Backspace or Home, pass acceptsTyped, since an empty string has
    // no character to refuse.
    if (!shortcut && !acceptsTyped(event->text())) {
        refuse();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text committed by an input method is checked like typed text; a refused commit is emptied,
    // but the event still reaches QLineEdit.
    if (!acceptsTyped(event->commitString())) {
        refuse();
        event->setCommitString(QString());
    }
    QLineEdit::inputMethodEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only leaving for another control counts; a message box or another
    // program taking the focus leaves the text as it is.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // column_text_on_leave gives a text only when the field should change; otherwise the typed
    // text stays as it is.
    if (const auto shown = column_text_on_leave(toBytes(text())))
        setText(toQString(*shown));
}

void SpinEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeArrows();
}

void SpinEdit::placeArrows()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int inner = height() - 2 * frame;
    // The up arrow takes the odd pixel: an inner height of 21 gives the up arrow 11 and the down
    // arrow 10, the down arrow starting at frame + 11.
    const int upHeight = (inner + 1) / 2;
    const int left = width() - frame - kArrowWidth;
    up_->setGeometry(left, frame, kArrowWidth, upHeight);
    down_->setGeometry(left, frame + upHeight, kArrowWidth, inner - upHeight);
}

}  // namespace calvaro::ui
