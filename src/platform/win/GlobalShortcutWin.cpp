// The global shortcut on Windows: RegisterHotKey for the thread that runs the event loop (no
// window of its own), without the key's repeat, and a filter that takes its WM_HOTKEY out of
// the messages Qt reads.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>

#include "platform/GlobalShortcut.h"

namespace zelvor::platform {
namespace {

// The virtual-key code of a Qt key, 0 when Windows has none for it.
UINT VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Pause:
            return VK_PAUSE;
        case Qt::Key_Print:
            return VK_SNAPSHOT;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Menu:
            return VK_APPS;
        default:
            break;
    }
    // A sign: the key that types it on the current layout, when one does without modifiers.
    if (key > 0x20 && key < 0x7f) {
        const SHORT scan = VkKeyScanW(static_cast<WCHAR>(key));
        if (scan != -1 && (scan >> 8) == 0) return scan & 0xff;
    }
    return 0;
}

class WindowsGlobalShortcut final : public GlobalShortcut, public QAbstractNativeEventFilter {
public:
    WindowsGlobalShortcut() { QCoreApplication::instance()->installNativeEventFilter(this); }

    void Register(const QKeySequence& keys) override {
        Release();
        if (keys.isEmpty()) {
            SetStatus(Status::Off);
            return;
        }
        const QKeyCombination combination = keys[0];
        const UINT key = VirtualKey(combination.key());
        if (key == 0) {
            SetStatus(Status::Refused);
            return;
        }
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        UINT flags = MOD_NOREPEAT;
        if (modifiers & Qt::ControlModifier) flags |= MOD_CONTROL;
        if (modifiers & Qt::AltModifier) flags |= MOD_ALT;
        if (modifiers & Qt::ShiftModifier) flags |= MOD_SHIFT;
        if (modifiers & Qt::MetaModifier) flags |= MOD_WIN;
        if (!RegisterHotKey(nullptr, kId, flags, key)) {
            const DWORD error = GetLastError();
            SetStatus(error == ERROR_HOTKEY_ALREADY_REGISTERED ? Status::Taken : Status::Refused);
            return;
        }
        registered_ = true;
        SetStatus(Status::Active);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (!registered_ ||
            (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")) {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_HOTKEY || msg->hwnd != nullptr || msg->wParam != kId) return false;
        QMetaObject::invokeMethod(this, &GlobalShortcut::activated, Qt::QueuedConnection);
        return true;
    }

private:
    // An id of the program's own for its one hot key (applications use 0x0000..0xBFFF).
    static constexpr int kId = 0x5A01;

    void Release() {
        if (registered_) UnregisterHotKey(nullptr, kId);
        registered_ = false;
    }

    bool registered_ = false;
};

}  // namespace

GlobalShortcut& SystemGlobalShortcut() {
    // Never deleted: Windows lets the hot key go when the thread ends.
    static GlobalShortcut* const shortcut = new WindowsGlobalShortcut;
    return *shortcut;
}

}  // namespace zelvor::platform
