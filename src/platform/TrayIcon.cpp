#include "platform/TrayIcon.h"

#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/EndProgram.h"
#include "platform/TrayPresence.h"
#include "platform/WindowServices.h"

namespace zelvor::platform {

TrayIcon::TrayIcon(QWidget* mainWindow, const QIcon& icon, QMenu* menu, TrayPresence* presence)
    : QObject(mainWindow), window_(mainWindow), presence_(presence), picture_(icon), menu_(menu) {
    startWait_.setSingleShot(true);
    connect(presence_, &TrayPresence::changed, this, &TrayIcon::presenceChanged);
    mainWindow->installEventFilter(this);
    // Ending the program at once still removes the icon from the notification area.
    endToken_ = AddEndFinaliser([this] {
        if (tray_) tray_->hide();
    });
}

TrayIcon::~TrayIcon() { RemoveEndFinaliser(endToken_); }

void TrayIcon::show() {
    wanted_ = true;
    if (tray_) {
        tray_->show();
    } else if (trayAvailable()) {
        makeIcon();
    }
}

void TrayIcon::setHint(const QString& hint) {
    hint_ = hint;
    if (tray_) tray_->setToolTip(hint);
}

bool TrayIcon::trayAvailable() const { return presence_->available(); }

void TrayIcon::makeIcon() {
    tray_ = new QSystemTrayIcon(picture_, this);
    tray_->setToolTip(hint_);
    if (menu_) tray_->setContextMenu(menu_);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // Only the left button counts; the right one opens the menu.
                if (why == QSystemTrayIcon::Trigger) emit leftClicked();
            });
    tray_->show();
}

void TrayIcon::dropIcon() {
    if (!tray_) return;
    tray_->hide();
    delete tray_;
    tray_ = nullptr;
}

void TrayIcon::presenceChanged(bool available) {
    if (available) {
        // A tray that comes back is a new one: the icon registers with it afresh.
        dropIcon();
        if (wanted_) makeIcon();
        // A start with an argument was left minimised while it waited for this tray.
        if (startWait_.isActive() && window_ && window_->isMinimized()) withdraw();
        startWait_.stop();
        return;
    }
    dropIcon();
    // Hidden in a tray that is gone: back into the taskbar, minimised.
    if (minimised_ && window_ && !window_->isVisible()) {
        minimised_ = false;
        window_->showMinimized();
    }
}

bool TrayIcon::isApplicationVisible() const {
    // A window never shown (a start hidden in the tray) counts as hidden, so that the first
    // click on the icon shows it rather than "minimising" what nobody sees.
    return !minimised_ && window_ && window_->isVisible() && !window_->isMinimized();
}

void TrayIcon::withdraw() {
    minimised_ = true;
    // A tray seen just now, before its watch has told: the icon that brings the window back
    // is there before the window goes.
    if (!tray_ && wanted_) makeIcon();
    if (!window_) return;
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->hide();
}

void TrayIcon::hideApplication() {
    if (trayAvailable()) {
        withdraw();
    } else if (window_) {
        // Nothing could bring a hidden window back: an ordinary minimise instead.
        window_->showMinimized();
    }
}

void TrayIcon::showApplication() {
    minimised_ = false;
    startWait_.stop();
    if (!window_) return;
    BringWindowBack(window_);
}

void TrayIcon::startHidden(int waitMs) {
    if (trayAvailable() || !window_) return;
    window_->showMinimized();
    startWait_.start(waitMs);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        window_->isMinimized()) {
        // Hide after the window manager has finished minimising; restore the normal state
        // so that showing it again brings back a usable window. Without a tray it stays an
        // ordinary minimised window.
        QTimer::singleShot(0, this, [this] {
            if (!window_ || !window_->isMinimized() || !trayAvailable()) return;
            withdraw();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelvor::platform
