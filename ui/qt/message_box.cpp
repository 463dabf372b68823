/*
 * Shows the program's error, warning and yes/no boxes, each titled from the executable's file
 * path. Every call first records its text in a process-wide store. If a test has queued an answer,
 * that answer is returned and no box appears. Otherwise a modal AnswerBox runs. Tests queue
 * answers with queueAnswer, read the recorded texts with shownTexts, and reset both with
 * clearForTest.
 */
#include "message_box.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>

#include <deque>
#include <optional>

namespace calvaro::ui {

namespace {

struct TestAnswers {
    std::deque<MessageAnswer> queue;
    QStringList shown;
};

TestAnswers& testAnswers()
{
    static TestAnswers answers;
    return answers;
}

// Records the text, then hands out the next queued answer, if there is one.
std::optional<MessageAnswer> takeQueuedAnswer(const QString& text)
{
    TestAnswers& answers = testAnswers();
    answers.shown.append(text);
    // The text is recorded even when the queue is empty, so shown holds every text, including
    // those that were really displayed.
    if (answers.queue.empty())
        return std::nullopt;
    const MessageAnswer answer = answers.queue.front();
    answers.queue.pop_front();
    return answer;
}

// A box that tells apart "closed without a button" from its buttons. A plain
// QMessageBox turns Escape and the close box into a click on its No button.
class AnswerBox : public QMessageBox {
public:
    AnswerBox(Icon icon, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, applicationTitle(), text, buttons, parent)
    {
        setTextFormat(Qt::PlainText);  // a message naming "<file>" is no markup
    }

    bool closedWithoutButton() const { return closed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            // The flag is set before reject so that askYesNo can report Closed instead of the No
            // that QMessageBox would report.
            closed_ = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // A close that comes after no button click means the close box was used.
        if (clickedButton() == nullptr)
            closed_ = true;
        QMessageBox::closeEvent(event);
    }

private:
    bool closed_ = false;
};

void showOkBox(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Critical)
{
    // For an OK box the queued answer's value is irrelevant: any queued answer just suppresses the
    // box.
    if (takeQueuedAnswer(text))
        return;
    AnswerBox box(icon, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

void MessageBoxes::showError(QWidget* parent, const QString& text)
{
    showOkBox(parent, text);
}

void MessageBoxes::showWarning(QWidget* parent, const QString& text)
{
    showOkBox(parent, text, QMessageBox::Warning);
}

MessageAnswer MessageBoxes::askYesNo(QWidget* parent, const QString& text, MessageAnswer defaultAnswer)
{
    if (const auto queued = takeQueuedAnswer(text))
        return *queued;
    AnswerBox box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Any default other than No, Closed included, makes Yes the default button.
    box.setDefaultButton(defaultAnswer == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    box.exec();
    if (box.closedWithoutButton())
        return MessageAnswer::Closed;
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Yes))
        return MessageAnswer::Yes;
    if (clicked == box.button(QMessageBox::No))
        return MessageAnswer::No;
    // Reached only if some other button closed the box. It counts as closed.
    return MessageAnswer::Closed;
}

void MessageBoxes::showException(QWidget* parent, const QString& message)
{
    // The exception text passes through with_full_stop and then shows as an error box with the
    // Critical icon.
    showOkBox(parent, QString::fromStdString(with_full_stop(message.toStdString())));
}

void MessageBoxes::queueAnswer(MessageAnswer answer)
{
    testAnswers().queue.push_back(answer);
}

QStringList MessageBoxes::shownTexts()
{
    return testAnswers().shown;
}

void MessageBoxes::clearForTest()
{
    testAnswers().queue.clear();
    testAnswers().shown.clear();
}

QString applicationTitle()
{
    // The title comes from the running executable's path, passed through title_from_file_path.
    return QString::fromStdString(title_from_file_path(QCoreApplication::applicationFilePath().toStdString()));
}

}  // namespace calvaro::ui
