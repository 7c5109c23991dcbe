// The system menu is the window's own on Windows: the command is appended with AppendMenuW
// once the native window exists, and its WM_SYSCOMMAND is taken from the event loop's native
// messages.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "platform/SystemMenu.h"

namespace zelvor::platform {
namespace {

// Commands a program adds stay below 0xF000 (the system's own), and the low four bits belong to
// the system.
constexpr WPARAM kCommandId = 0x0B70;

class SystemMenuCommand : public QObject, public QAbstractNativeEventFilter {
public:
    SystemMenuCommand(QWidget* window, const QString& text, std::function<void()> chosen)
        : QObject(window), window_(window), text_(text), chosen_(std::move(chosen)) {
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (window->testAttribute(Qt::WA_WState_Created)) append();
    }
    ~SystemMenuCommand() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A native window made anew has the system's menu again.
        if (watched == window_ && (event->type() == QEvent::WinIdChange ||
                                   (event->type() == QEvent::Show && !appendedTo_))) {
            append();
        }
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG" || !window_ || !appendedTo_) return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->hwnd != appendedTo_ || msg->message != WM_SYSCOMMAND ||
            (msg->wParam & 0xFFF0) != kCommandId) {
            return false;
        }
        // Run from the event loop, not inside the window procedure.
        QMetaObject::invokeMethod(
            this, [this] { chosen_(); }, Qt::QueuedConnection);
        *result = 0;
        return true;
    }

private:
    void append() {
        if (!window_) return;
        const HWND hwnd = reinterpret_cast<HWND>(window_->winId());
        if (hwnd == appendedTo_) return;
        const HMENU menu = GetSystemMenu(hwnd, FALSE);
        if (!menu) return;
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kCommandId, reinterpret_cast<LPCWSTR>(text_.utf16()));
        appendedTo_ = hwnd;
    }

    QPointer<QWidget> window_;
    QString text_;
    std::function<void()> chosen_;
    HWND appendedTo_ = nullptr;
};

}  // namespace

bool AddSystemMenuCommand(QWidget* window, const QString& text, std::function<void()> chosen) {
    new SystemMenuCommand(window, text, std::move(chosen));
    return true;
}

}  // namespace zelvor::platform
