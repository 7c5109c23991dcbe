#pragma once
// What the tests read of the tray icon beyond what it shows: whether it stands in a tray, the
// Qt icon itself, and whether a start hidden in the tray still waits for one.
#include <QSystemTrayIcon>

#include "platform/TrayIcon.h"

namespace zelvor::platform {

struct TrayIconProbe {
    // The icon is in a tray now.
    static bool IsShown(const TrayIcon* tray) { return tray->tray_ && tray->tray_->isVisible(); }
    // A start hidden in the tray still waits for a tray.
    static bool WaitsForTray(const TrayIcon* tray) { return tray->startWait_.isActive(); }
    // Null while there is no tray.
    static QSystemTrayIcon* Icon(const TrayIcon* tray) { return tray->tray_; }
};

}  // namespace zelvor::platform
