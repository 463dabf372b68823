// The program's error report: an exception that leaves an event handler is
// shown in a message box, and the program goes on.

#include "window_fixture.hpp"

#include "ui/qt/message_box.hpp"

#include <QEvent>
#include <QtTest>

#include <stdexcept>

using calvaro::ui::MessageAnswer;
using calvaro::ui::MessageBoxes;

namespace {

// Throws its message from its event handler, once for each message queued.
class Failing : public QObject {
public:
    QStringList messages_;
    int handled_ = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled_;
        if (!messages_.isEmpty())
            throw std::runtime_error(messages_.takeFirst().toStdString());
        return true;
    }
};

}  // namespace

class ExceptionReportTest : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBoxes::clearForTest(); }

    void theMessageIsShownAndTheProgramGoesOn()
    {
        Failing failing;
        failing.messages_ = {"Cannot read \"/x/history.dat\": Permission denied", "Done!"};
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        for (int i = 0; i < 3; ++i) {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&failing, &event);
        }
        QCOMPARE(failing.handled_, 3);
        QCOMPARE(MessageBoxes::shownTexts(),
                 (QStringList{"Cannot read \"/x/history.dat\": Permission denied.", "Done!"}));
    }

    // Events posted to the queue are handled inside the event loop the same way.
    void postedEventsAreReportedToo()
    {
        Failing failing;
        failing.messages_ = {"Unable to write to /x/calvaro.INI"};
        MessageBoxes::queueAnswer(MessageAnswer::Ok);
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QTRY_COMPARE(failing.handled_, 2);
        QCOMPARE(MessageBoxes::shownTexts(), QStringList{"Unable to write to /x/calvaro.INI."});
    }
};

CALVARO_WINDOW_TEST_MAIN(ExceptionReportTest)
#include "exception_report_test.moc"
