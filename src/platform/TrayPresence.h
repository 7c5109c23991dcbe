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

// What the program asks: the desktop's answer unless a test put its own in place. nullptr
// restores the desktop's; the previous one is returned (it stays owned by whoever set it).
TrayPresence* CurrentTrayPresence();
TrayPresence* SetTrayPresence(TrayPresence* presence);

}  // namespace zelvor::platform
