#pragma once
// The global shortcuts this system may have; SystemGlobalShortcut() picks the one the session
// allows.
#include <cstdint>
#include <vector>

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QDBusMessage>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "platform/GlobalShortcut.h"

struct _XCBKeySymbols;

namespace zelvor::platform {

class PortalRequest;

// The global shortcut on an X server: a passive grab of the key on the root window, once for
// each state of the lock modifiers (Caps Lock, Num Lock) so that they do not stop it, and a
// filter that takes the grabbed presses out of the event stream Qt reads.
class X11GlobalShortcut final : public GlobalShortcut, public QAbstractNativeEventFilter {
public:
    // `connection` is the one Qt reads the X server's events from.
    explicit X11GlobalShortcut(xcb_connection_t* connection, QObject* parent = nullptr);
    ~X11GlobalShortcut() override;

    void Register(const QKeySequence& keys) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Release();
    std::vector<xcb_keycode_t> KeyCodes(xcb_keysym_t keysym);
    std::uint16_t NumLockMask();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    _XCBKeySymbols* symbols_ = nullptr;
    std::vector<xcb_keycode_t> grabbed_;
    std::uint16_t modifiers_ = 0;
    std::uint16_t ignoredLocks_ = 0;
    // The key is down: presses that the key's repeat makes until it is let go do not count.
    bool down_ = false;
    xcb_timestamp_t releasedAt_ = 0;
};

// The global shortcut on a Wayland session, where no program may grab keys itself: the
// desktop portal's GlobalShortcuts (org.freedesktop.portal.GlobalShortcuts) on the session
// bus. A session is made, the one shortcut is bound in it with the combination as the
// preferred trigger, and the portal's Activated signal for it is the press. The desktop may
// ask the user, and may choose another combination; a desktop whose portal lacks the
// interface gives Unsupported.
class PortalGlobalShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    explicit PortalGlobalShortcut(QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    void Register(const QKeySequence& keys) override;

    // The combination in the form the portal's preferred_trigger takes ("CTRL+ALT+z").
    static QString PreferredTrigger(const QKeySequence& keys);

private slots:
    void onActivated(const QDBusMessage& message);
    void onSessionClosed();

private:
    void CreateSession();
    void BindShortcut();
    void CloseSession();
    // Calls `method` as the request that `token` names; its answer goes to Answered.
    bool Call(const QString& method, QList<QVariant> arguments, const QString& token);
    void Answered(uint code, const QVariantMap& results);
    void Fail(Status status, const QString& detail = {});

    QKeySequence keys_;
    QString session_;
    QPointer<PortalRequest> pending_;  // the request whose answer is awaited
    QString pendingMethod_;
    int rounds_ = 0;  // one per Register: the answers of an earlier one count no longer
};

}  // namespace zelvor::platform
