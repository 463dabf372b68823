// Draws the LCD preview dialog for the README: the modern example history, one
// game picked, 16 columns x 4 rows centred. Run by scripts/picture-preview under
// Xvfb; it saves the dialog as it is drawn on that screen.
// Usage: calvaro-preview-picture HISTORY NAME PNG

#include "ui/qt/preview.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: calvaro-preview-picture HISTORY NAME PNG\n", stderr);
        return 2;
    }
    PreviewDialog preview;
    preview.resize(560, 480);
    preview.setGeometry(calvaro::RowMode::Four, 16, true);
    preview.loadHistory(argv[1]);
    preview.findChild<QLineEdit*>("searchEdit")->setText(QString::fromLocal8Bit(argv[2]));
    preview.show();
    int status = 0;
    QTimer::singleShot(500, &app, [&] {
        if (!preview.grab().save(QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "calvaro-preview-picture: cannot save %s\n", argv[3]);
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
