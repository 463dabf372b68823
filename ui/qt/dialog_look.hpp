#pragma once
// Look and placement shared by the program's dialogs.

#include <QFont>
#include <QSize>

class QDialog;
class QPushButton;
class QWidget;

namespace calvaro::ui {

// The system's user-interface font at 8 point.
QFont dialogFont();
// The system's fixed-pitch font at the given pixel height.
QFont fixedFont(int pixelHeight);

// Fixes the dialog's size to its current client size, with a border that cannot
// be dragged and no minimise or maximise box.
void fixDialogSize(QDialog* dialog);
// Moves the window so that its client area stands in the middle of its
// screen's free area, the same at every showing.
void centreOnScreen(QWidget* window);
// The size of the free area of the window's screen (large when there is no screen).
QSize availableSize(QWidget* window);
// Widens a control whose caption would not fit its design width, keeping its left.
void widenToFitCaption(QWidget* control);
// The OK tick and the Cancel cross on bitmap-style buttons.
void setOkPicture(QPushButton* button);
void setCancelPicture(QPushButton* button);

}  // namespace calvaro::ui
