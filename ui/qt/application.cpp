#include "application.hpp"

#include "message_box.hpp"
#include "text_codec.hpp"

#include <exception>
#include <string>

namespace calvaro::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
    }
    return false;
}

namespace {

void showReport(const std::string& message)
{
    MessageBoxes::showException(QApplication::activeWindow(), toQString(message));
}

}  // namespace

void reportCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            showReport(error.what());
        } catch (...) {
            showReport("An unexpected error occurred");
        }
    } catch (...) {
        // The report itself failed; nothing is left to show it with.
    }
}

}  // namespace calvaro::ui
