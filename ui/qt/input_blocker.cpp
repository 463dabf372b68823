/*
 * Swallows user input aimed at any widget inside one top-level window. The constructor installs
 * this object as a filter on the whole application and the destructor removes it, so input is
 * dropped for exactly as long as the object lives.
 */
#include "input_blocker.hpp"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace calvaro::ui {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    default: return false;
    }
}

}  // namespace

InputBlocker::InputBlocker(QWidget* window) : window_(window)
{
    qApp->installEventFilter(this);
}

InputBlocker::~InputBlocker()
{
    qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    // Events that are not user input, and events for objects that are not widgets, pass through
    // untouched.
    if (!isInput(event->type()) || !watched->isWidgetType())
        return false;
    // A dialog is its own window(), so input to a dialog opened over the blocked window still
    // passes. Returning true drops the event.
    return static_cast<QWidget*>(watched)->window() == window_;
}

}  // namespace calvaro::ui
