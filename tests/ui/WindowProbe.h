#pragma once
// What window tests read of the main window beyond its controls: the feature objects it is
// made of, found by their object names like any control.
#include "CategoryCatalog.h"
#include "SettingsPage.h"
#include "TrayMenu.h"
#include "UiTestSupport.h"
#include "UpdateChecks.h"
#include "platform/TrayIcon.h"
#include "ui/FixedWindow.h"

namespace zelvor::testing {

// The tray icon `ct`.
inline platform::TrayIcon* Tray(QObject* window) { return Child<platform::TrayIcon>(window, "ct"); }
// The tray's menu with the recent codes.
inline app::TrayMenu* TrayMenuOf(QObject* window) {
    return Child<app::TrayMenu>(window, "TrayMenu");
}
// The settings held for the run: hide on close, the switches read at start-up, the colour.
inline app::SettingsPage* Settings(QObject* window) {
    return Child<app::SettingsPage>(window, "SettingsPage");
}
// The categories as loaded, and whether one was added in this run.
inline app::CategoryCatalog* Catalog(QObject* window) {
    return Child<app::CategoryCatalog>(window, "CategoryCatalog");
}
// The update check: the start-up check, "Обновить", the watchdog and where the copy is kept.
inline app::UpdateChecks* Updates(QObject* window) {
    return Child<app::UpdateChecks>(window, "UpdateChecks");
}
// Moving the window by its body.
inline ui::DragByBody* Drag(QObject* window) { return Child<ui::DragByBody>(window, "BodyDrag"); }

}  // namespace zelvor::testing
