#pragma once
// Whether a tray can show the program's icon at this moment. Qt answers that once, when its
// first icon is made; desktops start their panel after the program, close it, or have none at
// all, so the program keeps asking.
#include <memory>

#include <QObject>

namespace zelvor::platform {

class TrayPresence : public QObject {
    Q_OBJECT
public:
    // Asked fresh at every decision (hide to the tray or minimise).
    virtual bool available() const = 0;

signals:
    // A tray appeared or went away.
    void changed(bool available);
};

// The desktop's own answer (platform-specific): the XEmbed tray manager's selection and a
// StatusNotifier watcher on the session bus; on Windows the notification area is always there.
std::unique_ptr<TrayPresence> MakeSystemTrayPresence();

// The desktop's answer for the whole run, made on first use (once the application object
// exists).
TrayPresence& SystemTrayPresence();

}  // namespace zelvor::platform
