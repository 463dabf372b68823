#include "application.hpp"

#include "message_box.hpp"
#include "text_codec.hpp"

#include "base/temporary_path.hpp"
#include "ui/messages.hpp"

#include <exception>

namespace calvaro::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // A session that logs out in the middle of a run stops the program with a
    // signal: the list's temporary file goes with it.
    remove_temporary_file_on_stop();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
    }
    return false;
}

void reportCurrentException() noexcept
{
    try {
        MessageBoxes::showException(QApplication::activeWindow(),
                                    toQString(exception_message(std::current_exception())));
    } catch (...) {
        // The report itself failed; nothing is left to show it with.
    }
}

}  // namespace calvaro::ui
