#include "platform/WindowServices.h"

#include <cstdio>

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zelvor::platform {
namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

constexpr Qt::WindowStates kResized = Qt::WindowMaximized | Qt::WindowFullScreen;

// A compositor that maximises a window expects it to take the size it gives, and ends the
// program when it keeps another. So while the window is being maximised it may take any size;
// once it is, it is asked back to its normal state, and then it is fixed again.
class FixedSizeKeeper : public QObject {
public:
    explicit FixedSizeKeeper(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::WindowStateChange && (window_->windowState() & kResized)) {
            release();
            // Once the change is complete: asked from inside it, the platform may still count
            // the old state as current and so see nothing to change.
            QTimer::singleShot(0, this, [this] {
                if (window_->windowState() & kResized) {
                    window_->setWindowState(window_->windowState() & ~kResized);
                }
            });
        }
        // Fixed again only once the window is back at its size: sooner, the compositor would
        // still count it as maximised and refuse the size.
        if (released_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) &&
            !(window_->windowState() & kResized) && window_->size() == fixedSize_) {
            released_ = false;
            window_->setFixedSize(fixedSize_);
        }
        // A title bar that Qt draws itself (on Wayland) asks the compositor to maximise before
        // the widget hears of it; the native window's own signal comes at once, in time.
        if (event->type() == QEvent::Show && window_->windowHandle() && !watching_) {
            watching_ = true;
            connect(window_->windowHandle(), &QWindow::windowStateChanged, this,
                    [this](Qt::WindowState state) {
                        if (state & kResized) release();
                    });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void release() {
        if (released_) return;
        released_ = true;
        fixedSize_ = window_->size();
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    QWidget* window_;
    QSize fixedSize_;
    bool released_ = false;
    bool watching_ = false;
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
