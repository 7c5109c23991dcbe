#pragma once
// The global shortcut on an X server: a passive grab of the key on the root window, once for
// each state of the lock modifiers (Caps Lock, Num Lock) so that they do not stop it, and a
// filter that takes the grabbed presses out of the event stream Qt reads.
#include <vector>

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>

#include "platform/GlobalShortcut.h"

struct _XCBKeySymbols;

namespace zelvor::platform {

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

}  // namespace zelvor::platform
