// Calvaro, the window program: creates the main window, which loads the
// settings, then the long-text prompt dialog, and runs the event loop until the
// main window closes (which saves the settings).

#include "ui/qt/main.hpp"
#include "base/local_time.hpp"
#include "ui/qt/application.hpp"
#include "ui/qt/prompt.hpp"

#include <QIcon>

int main(int argc, char* argv[])
{
    calvaro::settle_local_time_zone();
    calvaro::ui::Application application(argc, argv);
    try {
        MainWindow window;
        PromptDialog promptDialog;
        window.setPromptDialog(&promptDialog);
        application.setWindowIcon(QIcon(QStringLiteral(":/pictures/calvaro.png")));
        window.show();
        return application.exec();
    } catch (...) {
        // Only the start itself can get here; every handler reports its own.
        calvaro::ui::reportCurrentException();
        return 1;
    }
}
