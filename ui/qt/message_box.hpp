#pragma once
// Every message box of the program goes through here, so that a test can answer
// the boxes in advance and read what they said.

#include "ui/messages.hpp"

#include <QString>
#include <QStringList>

class QWidget;

namespace calvaro::ui {

class MessageBoxes {
public:
    // Error icon, OK button, caption applicationTitle().
    static void showError(QWidget* parent, const QString& text);
    // Warning icon, OK button, caption applicationTitle().
    static void showWarning(QWidget* parent, const QString& text);
    // Question icon, Yes and No (the default button is Yes unless No is asked
    // for), caption applicationTitle(). Escape and the close box give Closed,
    // never No.
    static MessageAnswer askYesNo(QWidget* parent, const QString& text,
                                  MessageAnswer defaultAnswer = MessageAnswer::Yes);
    // The report of an unforeseen failure: error icon, OK button, caption
    // applicationTitle(), the message with a full stop (ui/'s with_full_stop).
    static void showException(QWidget* parent, const QString& message);

    // For tests. While answers are queued, each box takes the next one instead of
    // showing itself (showError and showException take one too, whatever it is).
    // Every text asked or shown is recorded, queued or not, as the box shows it.
    static void queueAnswer(MessageAnswer answer);
    static QStringList shownTexts();
    static void clearForTest();  // empties the queue and the record
};

// The caption of the program's message boxes: ui/'s title of the running
// executable's path.
QString applicationTitle();

}  // namespace calvaro::ui
