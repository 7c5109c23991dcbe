#include "platform/posix/GlobalShortcutPosix.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include <xcb/xcb_keysyms.h>
#include <QCoreApplication>
#include <QMetaObject>

namespace zelvor::platform {
namespace {

// The X keysyms of the keys that have no character of their own (X11/keysymdef.h).
std::optional<xcb_keysym_t> SpecialKeysym(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Escape:
            return 0xff1b;
        case Qt::Key_Tab:
            return 0xff09;
        case Qt::Key_Backspace:
            return 0xff08;
        case Qt::Key_Return:
            return 0xff0d;
        case Qt::Key_Enter:
            return 0xff8d;
        case Qt::Key_Insert:
            return 0xff63;
        case Qt::Key_Delete:
            return 0xffff;
        case Qt::Key_Pause:
            return 0xff13;
        case Qt::Key_Print:
            return 0xff61;
        case Qt::Key_Home:
            return 0xff50;
        case Qt::Key_End:
            return 0xff57;
        case Qt::Key_Left:
            return 0xff51;
        case Qt::Key_Up:
            return 0xff52;
        case Qt::Key_Right:
            return 0xff53;
        case Qt::Key_Down:
            return 0xff54;
        case Qt::Key_PageUp:
            return 0xff55;
        case Qt::Key_PageDown:
            return 0xff56;
        case Qt::Key_Menu:
            return 0xff67;
        case Qt::Key_Space:
            return 0x20;
        default:
            return std::nullopt;
    }
}

// Letters, digits and the printable ASCII signs are their own keysyms (letters in lower case,
// as the unshifted key gives them); the other Latin-1 keys likewise.
std::optional<xcb_keysym_t> Keysym(int key) {
    if (const auto special = SpecialKeysym(key)) return special;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<xcb_keysym_t>(key - Qt::Key_A + 'a');
    if (key > 0x20 && key <= 0xff) return static_cast<xcb_keysym_t>(key);
    return std::nullopt;
}

constexpr std::uint16_t kRelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::uint16_t XModifiers(Qt::KeyboardModifiers modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

}  // namespace

X11GlobalShortcut::X11GlobalShortcut(xcb_connection_t* connection, QObject* parent)
    : GlobalShortcut(parent),
      connection_(connection),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      symbols_(xcb_key_symbols_alloc(connection)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcut::~X11GlobalShortcut() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    Release();
    xcb_key_symbols_free(symbols_);
}

std::vector<xcb_keycode_t> X11GlobalShortcut::KeyCodes(xcb_keysym_t keysym) {
    std::vector<xcb_keycode_t> codes;
    if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols_, keysym)) {
        for (xcb_keycode_t* code = found; *code != XCB_NO_SYMBOL; ++code) {
            if (std::find(codes.begin(), codes.end(), *code) == codes.end()) codes.push_back(*code);
        }
        std::free(found);
    }
    return codes;
}

std::uint16_t X11GlobalShortcut::NumLockMask() {
    // Num Lock sits on whichever modifier the keyboard map puts it (Mod2 on most).
    const std::vector<xcb_keycode_t> numLock = KeyCodes(0xff7f);
    std::uint16_t mask = 0;
    if (xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(
            connection_, xcb_get_modifier_mapping(connection_), nullptr)) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code && std::find(numLock.begin(), numLock.end(), code) != numLock.end()) {
                    mask |= static_cast<std::uint16_t>(1u << modifier);
                }
            }
        }
        std::free(reply);
    }
    return mask ? mask : static_cast<std::uint16_t>(XCB_MOD_MASK_2);
}

void X11GlobalShortcut::Release() {
    for (const xcb_keycode_t code : grabbed_) {
        for (const std::uint16_t locks :
             {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), ignoredLocks_,
              std::uint16_t(XCB_MOD_MASK_LOCK | ignoredLocks_)}) {
            xcb_ungrab_key(connection_, code, root_, modifiers_ | locks);
        }
    }
    if (!grabbed_.empty()) xcb_flush(connection_);
    grabbed_.clear();
    down_ = false;
}

void X11GlobalShortcut::Register(const QKeySequence& keys) {
    Release();
    if (keys.isEmpty()) {
        SetStatus(Status::Off);
        return;
    }
    const QKeyCombination combination = keys[0];
    const auto keysym = Keysym(combination.key());
    // The key map may have changed since the table was read.
    xcb_key_symbols_free(symbols_);
    symbols_ = xcb_key_symbols_alloc(connection_);
    const std::vector<xcb_keycode_t> codes =
        keysym ? KeyCodes(*keysym) : std::vector<xcb_keycode_t>{};
    if (codes.empty()) {
        // No key of this keyboard gives it.
        SetStatus(Status::Refused);
        return;
    }
    modifiers_ = XModifiers(combination.keyboardModifiers());
    ignoredLocks_ = NumLockMask();
    // Every grab is checked: the X server refuses one (BadAccess) that another client holds.
    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_keycode_t code : codes) {
        for (const std::uint16_t locks :
             {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), ignoredLocks_,
              std::uint16_t(XCB_MOD_MASK_LOCK | ignoredLocks_)}) {
            cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, modifiers_ | locks, code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    grabbed_ = codes;
    bool taken = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        // Our own grabs that did go through are let go, so that nothing half works.
        Release();
        SetStatus(Status::Taken);
        return;
    }
    SetStatus(Status::Active);
}

bool X11GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (grabbed_.empty() || eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (std::find(grabbed_.begin(), grabbed_.end(), key->detail) == grabbed_.end()) return false;
    if (type == XCB_KEY_RELEASE) {
        // The release may come to a window of ours rather than the root: the popup that the
        // press opened takes the keyboard. It ends the press all the same.
        down_ = false;
        releasedAt_ = key->time;
        return key->event == root_;
    }
    if (key->event != root_) return false;
    if ((key->state & kRelevantModifiers) != modifiers_) return false;
    // A held key repeats: as further presses while it is down, or (without detectable repeat)
    // as a release and a press at the same moment.
    const bool repeat = down_ || (releasedAt_ != 0 && key->time == releasedAt_);
    down_ = true;
    // Whatever the press opens is done once the event is handled, not inside Qt's reading.
    if (!repeat) QMetaObject::invokeMethod(this, &GlobalShortcut::activated, Qt::QueuedConnection);
    return true;
}

}  // namespace zelvor::platform
