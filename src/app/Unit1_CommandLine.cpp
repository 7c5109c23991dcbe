// Requests that reach the running copy from a second start, and the start with an argument.
#include "Unit1.h"
#include "platform/HandlerGuard.h"
#include "platform/TrayIcon.h"

void TForm1::ToggleFromCommand() {
    zelvor::platform::RunGuarded([this] {
        // What the user sees decides, not the tray's own notion of visible: a copy started
        // hidden has never been shown, so the first toggle shows it.
        if (isVisible() && !isMinimized()) {
            ct_->hideApplication();
        } else {
            ct_->showApplication();
        }
    });
}

void TForm1::ShowFromSecondStart() {
    zelvor::platform::RunGuarded([this] {
        // With a tray the second start ends silently, as it always did: the icon is the way back.
        if (ct_->trayAvailable()) return;
        ct_->showApplication();
    });
}

void TForm1::StartHidden() {
    zelvor::platform::RunGuarded([this] { ct_->startHidden(); });
}
