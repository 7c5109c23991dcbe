// Requests that reach the running copy from a second start ("--toggle").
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
