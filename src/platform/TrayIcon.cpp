#include "platform/TrayIcon.h"

#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "platform/EndProgram.h"

namespace zelvor::platform {

TrayIcon::TrayIcon(QWidget* mainWindow, const QIcon& icon, QMenu* menu)
    : QObject(mainWindow), window_(mainWindow), tray_(new QSystemTrayIcon(icon, this)) {
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // Only the left button counts; the right one opens the menu.
                if (why == QSystemTrayIcon::Trigger) emit leftClicked();
            });
    mainWindow->installEventFilter(this);
    // Ending the program at once still removes the icon from the notification area.
    endToken_ = AddEndFinaliser([this] { tray_->hide(); });
}

TrayIcon::~TrayIcon() { RemoveEndFinaliser(endToken_); }

void TrayIcon::show() { tray_->show(); }

void TrayIcon::setHint(const QString& hint) { tray_->setToolTip(hint); }

bool TrayIcon::isShown() const { return tray_->isVisible(); }

void TrayIcon::hideApplication() {
    minimised_ = true;
    if (window_) window_->hide();
}

void TrayIcon::showApplication() {
    minimised_ = false;
    if (!window_) return;
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        window_->isMinimized()) {
        // Hide after the window manager has finished minimising; restore the normal state
        // so that showing it again brings back a usable window.
        QTimer::singleShot(0, this, [this] {
            if (!window_ || !window_->isMinimized()) return;
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
            hideApplication();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelvor::platform
