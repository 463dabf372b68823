// The message-box layer: captions, full stops, the test queue and real boxes.

#include "ui/qt/message_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

using calvaro::ui::MessageAnswer;
using calvaro::ui::MessageBoxes;

// Registers MessageAnswer with the meta-type system so it can be a column of test data.
Q_DECLARE_METATYPE(calvaro::ui::MessageAnswer)

namespace {

// What the user does to the box that is open.
enum class Act { Escape, CloseBox, ClickYes, ClickNo, Enter };

// What the open box showed; seen stays false until the timer callback records a box, and the other
// defaults match no box.
struct SeenBox {
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
};

// Acts on the modal box as soon as the box's event loop runs.
void actOnBoxWhenShown(Act act, SeenBox& seen)
{
    // A zero-delay single shot with no context object runs once the box's modal loop starts; seen
    // is captured by reference, so it must outlive the box call, as the callers' locals do.
    QTimer::singleShot(
        0,
        [act, &seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no modal message box open, nothing is done and seen.seen stays false.
            if (box == nullptr)
                return;
            seen = {true, box->windowTitle(), box->text(), box->icon(), box->textFormat()};
            // Keys go to the focused button when there is one, else to the box itself.
            QWidget* keyTarget = box->focusWidget() != nullptr ? box->focusWidget() : box;
            switch (act) {
            case Act::Escape: QTest::keyClick(keyTarget, Qt::Key_Escape); break;
            case Act::Enter: QTest::keyClick(keyTarget, Qt::Key_Return); break;
            case Act::CloseBox: box->close(); break;
            case Act::ClickYes: box->button(QMessageBox::Yes)->click(); break;
            case Act::ClickNo: box->button(QMessageBox::No)->click(); break;
            }
        });
}

}  // namespace

Q_DECLARE_METATYPE(Act)

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, emptying the answer queue and the recorded texts so nothing
    // carries from one test to the next.
    void init() { MessageBoxes::clearForTest(); }

    void applicationTitleComesFromTheRunningProgram()
    {
        const QString title = calvaro::ui::applicationTitle();
        QVERIFY(!title.isEmpty());
        QVERIFY(!title.contains(u'.'));
        // The title must equal what title_from_file_path gives for the running executable's path.
        QCOMPARE(title, QString::fromStdString(
                            calvaro::ui::title_from_file_path(QCoreApplication::applicationFilePath().toStdString())));
    }

    // Answers are taken first in, first out by every call, showError and showException included,
    // so No, Ok, Yes, Closed, Ok pair with askYesNo, showError, askYesNo, askYesNo, showException.
    void queuedAnswersAreTakenInOrderAndTextsRecorded()
    {
        MessageBoxes::queueAnswer(MessageAnswer::No);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        MessageBoxes::queueAnswer(MessageAnswer::Yes);
        MessageBoxes::queueAnswer(MessageAnswer::Closed);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);

        QCOMPARE(MessageBoxes::askYesNo(nullptr, "Overwrite?"), MessageAnswer::No);
        MessageBoxes::showError(nullptr, "No file");
        QCOMPARE(MessageBoxes::askYesNo(nullptr, "Again?"), MessageAnswer::Yes);
        QCOMPARE(MessageBoxes::askYesNo(nullptr, "Once more?"), MessageAnswer::Closed);
        MessageBoxes::showException(nullptr, "Cannot write list.lcd");

        // Only the exception text gains a full stop; the others are recorded as given.
        const QStringList expected{"Overwrite?", "No file", "Again?", "Once more?", "Cannot write list.lcd."};
        QCOMPARE(MessageBoxes::shownTexts(), expected);

        MessageBoxes::clearForTest();
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }

    void realQuestionBoxAnswers_data()
    {
        QTest::addColumn<Act>("act");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("Yes clicked") << Act::ClickYes << MessageAnswer::Yes;
        QTest::newRow("No clicked") << Act::ClickNo << MessageAnswer::No;
        // Enter takes the default button, which is Yes unless askYesNo is told otherwise.
        QTest::newRow("Enter presses Yes") << Act::Enter << MessageAnswer::Yes;
        QTest::newRow("Escape") << Act::Escape << MessageAnswer::Closed;
        QTest::newRow("close box") << Act::CloseBox << MessageAnswer::Closed;
    }

    void realQuestionBoxAnswers()
    {
        QFETCH(Act, act);
        QFETCH(MessageAnswer, answer);
        SeenBox seen;
        actOnBoxWhenShown(act, seen);
        // The box shows the text as plain text, so "<it>" must come back unchanged instead of
        // being read as markup.
        QCOMPARE(MessageBoxes::askYesNo(nullptr, "The file exists. Overwrite <it>?"), answer);
        QVERIFY(seen.seen);
        QCOMPARE(seen.caption, calvaro::ui::applicationTitle());
        QCOMPARE(seen.text, QString("The file exists. Overwrite <it>?"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.format, Qt::PlainText);
        // Real boxes are recorded in shownTexts as queued ones are.
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{"The file exists. Overwrite <it>?"});
    }

    // A question that risks the user's settings leaves No as the default: Enter answers No.
    void realQuestionBoxWithNoByDefault()
    {
        SeenBox seen;
        actOnBoxWhenShown(Act::Enter, seen);
        // The third argument makes No the default button, so Enter answers No.
        QCOMPARE(MessageBoxes::askYesNo(nullptr, "Close without saving?", MessageAnswer::No), MessageAnswer::No);
        QVERIFY(seen.seen);
        // seen is not reset, so seen.seen is not checked again after this second box.
        actOnBoxWhenShown(Act::ClickYes, seen);
        QCOMPARE(MessageBoxes::askYesNo(nullptr, "Close without saving?", MessageAnswer::No), MessageAnswer::Yes);
    }

    void realErrorAndExceptionBoxes()
    {
        SeenBox seen;
        actOnBoxWhenShown(Act::Escape, seen);
        MessageBoxes::showError(nullptr, "File not found");
        QVERIFY(seen.seen);
        QCOMPARE(seen.caption, calvaro::ui::applicationTitle());
        QCOMPARE(seen.text, QString("File not found"));
        QCOMPARE(seen.icon, QMessageBox::Critical);

        // Reset so the second box's checks cannot pass on values left from the first.
        seen = {};
        actOnBoxWhenShown(Act::Enter, seen);
        MessageBoxes::showException(nullptr, "Cannot create C:/list.lcd");
        QVERIFY(seen.seen);
        QCOMPARE(seen.caption, calvaro::ui::applicationTitle());
        // The exception box adds a full stop to its text, as the queued path does.
        QCOMPARE(seen.text, QString("Cannot create C:/list.lcd."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
