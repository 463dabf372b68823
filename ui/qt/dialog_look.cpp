#include "dialog_look.hpp"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>

// The pictures live in a library; make sure they are registered before use.
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(calvaro);
        return true;
    }();
    (void)registered;
}

namespace calvaro::ui {

namespace {

constexpr int kButtonPicturePixels = 18;

void setPicture(QPushButton* button, const QString& resource)
{
    registerPictures();
    button->setIcon(QIcon(resource));
    button->setIconSize(QSize(kButtonPicturePixels, kButtonPicturePixels));
}

// Some fixed-pitch fonts do not say so (Noto Sans Mono), and some platforms name no
// fixed font at all (the offscreen one): look at the glyphs instead.
bool drawsFixedPitch(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W') &&
           metrics.horizontalAdvance(u'.') == metrics.horizontalAdvance(u'M');
}

}  // namespace

QFont dialogFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

QFont fixedFont(int pixelHeight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelHeight);
    if (!drawsFixedPitch(font)) {
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return font;
}

void fixDialogSize(QDialog* dialog)
{
    dialog->setFixedSize(dialog->size());
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

namespace {

QScreen* screenOf(QWidget* window)
{
    QScreen* screen = window->screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

QSize availableSize(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    return screen != nullptr ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void centreOnScreen(QWidget* window)
{
    QScreen* screen = screenOf(window);
    if (screen == nullptr)
        return;
    // The client area is placed, not the frame: a window's frame is known only
    // once it has been shown, and a dialog shown again would otherwise stand
    // lower at its first showing than at the later ones.
    QRect client = window->geometry();
    client.moveCenter(screen->availableGeometry().center());
    window->setGeometry(client);
}

void widenToFitCaption(QWidget* control)
{
    const int needed = control->sizeHint().width();
    if (needed > control->width())
        control->resize(needed, control->height());
}

void setOkPicture(QPushButton* button)
{
    setPicture(button, QStringLiteral(":/pictures/ok.png"));
}

void setCancelPicture(QPushButton* button)
{
    setPicture(button, QStringLiteral(":/pictures/cancel.png"));
}

}  // namespace calvaro::ui
