#pragma once
// Every message box of the program goes through here, so that a test can answer
// the boxes in advance and read what they said.

#include <QString>
#include <QStringList>

class QWidget;

namespace calvaro::ui {

// Closed: the box was closed by its close box or Escape without pressing a button.
enum class MessageAnswer { Ok, Yes, No, Closed };

class MessageBoxes {
public:
    // Error icon, OK button, caption applicationTitle().
    static void showError(QWidget* parent, const QString& text);
    // Question icon, Yes and No (the default button is Yes unless No is asked
    // for), caption applicationTitle(). Escape and the close box give Closed,
    // never No.
    static MessageAnswer askYesNo(QWidget* parent, const QString& text,
                                  MessageAnswer defaultAnswer = MessageAnswer::Yes);
    // The report of an unforeseen failure: error icon, OK button, caption
    // applicationTitle(), text withFullStop(message).
    static void showException(QWidget* parent, const QString& message);

    // For tests. While answers are queued, each box takes the next one instead of
    // showing itself (showError and showException take one too, whatever it is).
    // Every text asked or shown is recorded, queued or not, as the box shows it.
    static void queueAnswer(MessageAnswer answer);
    static QStringList shownTexts();
    static void clearForTest();  // empties the queue and the record
};

// The caption of the program's message boxes: the executable's file name.
QString applicationTitle();
// The title made from an executable's path: its file name up to the first full
// stop, the first character as it is and every one after it lower-cased
// ("/opt/calvaro" gives "calvaro", "CALVARO.EXE" gives "Calvaro").
QString titleFromFilePath(const QString& filePath);

// The message with "." added, unless it already ends in "." or in a character that
// sorts before it (code below 0x2E, such as a blank, "!" or "-"). An empty message
// stays empty: there is no sentence to end.
QString withFullStop(const QString& message);

}  // namespace calvaro::ui
