/*
 * Sets window opacity, registers substitute fonts and turns a press followed by a mouse movement
 * into one system move.
 */
#include "platform/WindowServices.h"

#include <QFont>
#include <QWidget>
#include <QWindow>

namespace zelvor::platform {

// Dividing by 255.0 keeps the fraction: 128 gives about 0.5, where integer division would give 0.
void SetWindowAlpha(QWidget* window, int alpha) { window->setWindowOpacity(alpha / 255.0); }

void WindowMover::pressed(QWidget* window) { armed_ = window->window(); }

void WindowMover::moved(Qt::MouseButtons buttons) {
    if (!armed_ || buttons == Qt::NoButton) return;
    QWidget* window = armed_;
    // Disarmed first, so later movements of the same press start no second move.
    armed_ = nullptr;
    if (QWindow* handle = window->windowHandle()) handle->startSystemMove();
}

void WindowMover::released() { armed_ = nullptr; }

void InstallFontSubstitutes() {
    for (const char* designed : {"MS Sans Serif", "Tahoma"}) {
        QFont::insertSubstitutions(QString::fromLatin1(designed),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("DejaVu Sans")});
    }
}

}  // namespace zelvor::platform
