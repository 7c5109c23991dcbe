#include "platform/WindowServices.h"

#include <cstdio>

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace zelvor::platform {
namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

class FixedSizeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        constexpr Qt::WindowStates kResized = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (window && event->type() == QEvent::WindowStateChange &&
            (window->windowState() & kResized)) {
            // Undone at once, before the compositor waits for a window of its new size.
            window->setWindowState(window->windowState() & ~kResized);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void SetWindowAlpha(QWidget* window, int alpha) {
    if (OnWayland()) {
        // Qt's Wayland plug-in would warn at every step of the slider.
        static bool said = false;
        if (alpha < 255 && !said) {
            said = true;
            std::fputs("Zelvor: transparency is not available on this Wayland display\n", stderr);
        }
        return;
    }
    window->setWindowOpacity(alpha / 255.0);
}

void BringWindowBack(QWidget* window) {
    // On Wayland a minimised window still counts as shown; mapping it anew brings it back.
    if (OnWayland() && window->isVisible()) window->hide();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void KeepFixedSize(QWidget* window) { window->installEventFilter(new FixedSizeKeeper(window)); }

void WindowMover::pressed(QWidget* window) { armed_ = window->window(); }

void WindowMover::moved(Qt::MouseButtons buttons) {
    if (!armed_ || buttons == Qt::NoButton) return;
    QWidget* window = armed_;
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
