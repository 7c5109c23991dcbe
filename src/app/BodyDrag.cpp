/*
 * Passes the mouse events of the watched areas to one `mover_`. The filter hands moves and
 * releases over directly, but a press only runs `pressed_`; the mover is armed by Pressed alone,
 * so that callback has to lead there for a drag to begin.
 */
#include "BodyDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace zelvor::app {

BodyDrag::BodyDrag(QWidget* window, std::function<void(QWidget*)> pressed)
    : QObject(window), pressed_(std::move(pressed)) {
    setObjectName(QStringLiteral("BodyDrag"));
}

void BodyDrag::Watch(QWidget* area) { area->installEventFilter(this); }

void BodyDrag::Pressed(QWidget* area) { mover_.pressed(area); }

void BodyDrag::Moved(Qt::MouseButtons buttons) { mover_.moved(buttons); }

void BodyDrag::Released() { mover_.released(); }

bool BodyDrag::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The cast holds because Watch installs the filter on widgets only.
            pressed_(static_cast<QWidget*>(watched));
            return true;
        case QEvent::MouseMove:
            mover_.moved(static_cast<QMouseEvent*>(event)->buttons());
            return true;
        case QEvent::MouseButtonRelease:
            mover_.released();
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace zelvor::app
