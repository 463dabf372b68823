#pragma once
// The application object. Every event handler of the program runs inside its
// notify(), so an exception that leaves a handler ends up there: it is shown in
// the program's error report, the action it interrupted stops, and the program
// goes on with the next event.

#include <QApplication>

namespace calvaro::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the exception being handled in the error report (error icon, OK, the
// exception's message). Call it only from inside a catch block.
void reportCurrentException() noexcept;

// Runs a handler and reports an exception that leaves it. Qt's own code is
// built without exception support: an exception that unwinds through it on
// its way to notify() leaks and can leave a widget half updated, so the
// program's handlers are connected through this and notify() is the net
// for everything else.
template <typename Handler>
void reportingExceptions(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        reportCurrentException();
    }
}

}  // namespace calvaro::ui
