#pragma once
// The column-count field: a line edit with an up and a down arrow at its right.
// Typed characters are limited to what a number needs (anything else beeps);
// pasted text goes in as it is. The arrows and the Up and Down keys step the
// current number by one within the range; a number outside the range is brought
// to the nearer bound when the focus moves to another control, while a text that
// is no number stays as typed. The rules are ui/fields.hpp's.

#include "ui/fields.hpp"

#include <QLineEdit>

class QToolButton;

namespace calvaro::ui {

class SpinEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kMinimum = kMinColumns;
    static constexpr int kMaximum = kMaxColumns;

    explicit SpinEdit(QWidget* parent = nullptr);

    // The text read as a whole number (leading blanks, a sign and hexadecimal
    // allowed), or kMinimum when it is no number. Not brought into the range, so
    // a number typed and not yet left reads as typed.
    int value() const;
    // Shows the number brought into the range.
    void setValue(long long number);
    // Sets the current number plus steps, brought into the range.
    void stepBy(int steps);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    // A typed character was refused (the field beeped).
    void characterRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool acceptsTyped(const QString& text) const;
    void refuse();
    void placeArrows();

    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace calvaro::ui
