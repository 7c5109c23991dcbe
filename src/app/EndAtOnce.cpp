/*
 * Swallows events through an application-wide filter from the request until the program ends.
 */
#include "EndAtOnce.h"

#include <QCoreApplication>

namespace zelvor::app {

EndAtOnce::~EndAtOnce() {
    // The application object may already be gone when this one is destroyed.
    if (requested_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void EndAtOnce::request() {
    if (requested_) return;
    requested_ = true;
    // Installed before the exit call, so that no event is delivered while the loops return.
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::exit(0);
}

bool EndAtOnce::eventFilter(QObject*, QEvent*) { return true; }

}  // namespace zelvor::app
