#pragma once
// Drops the user's input to one window (and everything in it) while it lives.
// Dialogs opened over the window have input of their own and are not affected.
// The main window holds one while a run lasts, so clicks and keys that arrive
// during the run do nothing.

#include <QObject>

class QWidget;

namespace calvaro::ui {

class InputBlocker : public QObject {
public:
    explicit InputBlocker(QWidget* window);
    ~InputBlocker() override;
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace calvaro::ui
