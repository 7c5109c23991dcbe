// The paste into the window the user was in, on X11: the window that had the focus before the
// panel opened is remembered (the window manager's active window and the server's input
// focus), given the focus back, and sent the paste keys through the XTest extension. The
// clipboard is ours while the target reads it; the paste is over once the target has asked
// for the clipboard's content and gone quiet, or, when it asks for nothing, after a bound.
// A terminal pastes with Shift+Insert, which takes the primary selection in most of them
// (xterm's default): for that paste the selection holds the code too, and gets its own
// content back afterwards.
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/PasteTarget.h"
#include "platform/posix/PasteTargetPosix.h"
#include "platform/posix/X11Selection.h"

namespace zelvor::platform {
namespace {

// What xcb hands back is the caller's to free.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply>
Owned<Reply> Take(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// A target that asks for nothing within this time (it took no paste) ends the wait.
constexpr int kNoRequestMs = 1500;
// After the target's last request for the content, this much quiet ends the wait: a program
// may ask for several formats, one after the other (a browser asks for the list of formats,
// then for the one it likes).
constexpr int kQuietMs = 100;

constexpr std::uint32_t kKeysymControlL = 0xffe3;
constexpr std::uint32_t kKeysymShiftL = 0xffe1;
constexpr std::uint32_t kKeysymInsert = 0xff63;
constexpr std::uint32_t kKeysymV = 0x0076;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Take(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

xcb_window_t Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_window_t ActiveWindow(xcb_connection_t* connection) {
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
    const auto reply = Take(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, Root(connection), active, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t InputFocus(xcb_connection_t* connection) {
    const auto reply =
        Take(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // None and PointerRoot name no window.
    if (!reply || reply->focus == XCB_WINDOW_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return XCB_WINDOW_NONE;
    }
    return reply->focus;
}

bool Exists(xcb_connection_t* connection, xcb_window_t window) {
    if (window == XCB_WINDOW_NONE) return false;
    xcb_generic_error_t* error = nullptr;
    const auto reply = Take(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), &error));
    std::free(error);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// WM_CLASS of the window or, where it has none (a toolkit's inner window has the focus), of
// the nearest window above it: its instance and class names, separated by a blank.
QString WindowClass(xcb_connection_t* connection, xcb_window_t window) {
    for (int depth = 0; window != XCB_WINDOW_NONE && depth < 32; ++depth) {
        xcb_generic_error_t* error = nullptr;
        const auto reply = Take(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            &error));
        std::free(error);
        if (!reply) return {};
        const int length = xcb_get_property_value_length(reply.get());
        if (length > 0) {
            // Two strings, each ending with a zero byte.
            const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   length);
            QStringList names;
            for (const QByteArray& part : bytes.split('\0')) {
                if (!part.isEmpty()) names.append(QString::fromLocal8Bit(part));
            }
            return names.join(QLatin1Char(' '));
        }
        const auto tree =
            Take(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == tree->root) return {};
        window = tree->parent;
    }
    return {};
}

// The keycode that gives `keysym` in any of its columns, 0 when the keyboard has none.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto reply = Take(xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!reply) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int column = 0; column < perCode; ++column) {
        for (int code = 0; code < count; ++code) {
            if (keysyms[code * perCode + column] == keysym) {
                return static_cast<xcb_keycode_t>(setup->min_keycode + code);
            }
        }
    }
    return 0;
}

class X11PasteTarget final : public PasteTarget, public QAbstractNativeEventFilter {
public:
    X11PasteTarget() {
        wait_ = new QTimer(this);
        wait_->setSingleShot(true);
        connect(wait_, &QTimer::timeout, this, [this] { Finish(PasteResult::Pasted); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11PasteTarget() override {
        if (QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    void remember() override {
        focus_ = active_ = XCB_WINDOW_NONE;
        class_.clear();
        xcb_connection_t* connection = X11Connection();
        if (!connection) return;
        active_ = ActiveWindow(connection);
        focus_ = InputFocus(connection);
        class_ = WindowClass(connection, active_ != XCB_WINDOW_NONE ? active_ : focus_);
        if (class_.isEmpty() && focus_ != XCB_WINDOW_NONE) class_ = WindowClass(connection, focus_);
    }

    QString targetClass() const override { return class_; }

    void giveFocusBack() override {
        if (xcb_connection_t* connection = X11Connection()) Activate(connection);
    }

    void paste(const QStringList& terminalClasses) override {
        xcb_connection_t* connection = X11Connection();
        if (!connection) {
            Later(PasteResult::Unavailable);
            return;
        }
        if (!Activate(connection)) {
            Later(PasteResult::NoTarget);
            return;
        }
        const bool terminal = IsTerminalClass(class_, terminalClasses);
        const xcb_keycode_t modifier =
            KeycodeOf(connection, terminal ? kKeysymShiftL : kKeysymControlL);
        const xcb_keycode_t key = KeycodeOf(connection, terminal ? kKeysymInsert : kKeysymV);
        if (modifier == 0 || key == 0) {
            Later(PasteResult::Unavailable);
            return;
        }
        clipboard_ = Atom(connection, "CLIPBOARD");
        if (terminal) LendSelection();
        formatsOnly_ = {Atom(connection, "TARGETS"), Atom(connection, "TIMESTAMP"),
                        Atom(connection, "MULTIPLE"), Atom(connection, "SAVE_TARGETS")};
        // The focus is the server's: the keys below reach the window the focus was given back
        // to, in the order they were sent, once the panel's grab has gone with it.
        for (const auto [type, code] : {std::pair{XCB_KEY_PRESS, modifier},
                                        {XCB_KEY_PRESS, key},
                                        {XCB_KEY_RELEASE, key},
                                        {XCB_KEY_RELEASE, modifier}}) {
            xcb_test_fake_input(connection, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
        xcb_flush(connection);
        watching_ = true;
        wait_->start(kNoRequestMs);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!watching_ || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        if (request->selection != clipboard_ && request->selection != XCB_ATOM_PRIMARY)
            return false;
        bool content = true;
        for (const xcb_atom_t atom : formatsOnly_) content = content && request->target != atom;
        // Asked for the list of formats, the target is yet to ask for the content.
        wait_->start(content ? kQuietMs : kNoRequestMs);
        return false;  // Qt answers it as ever
    }

private:
    bool Activate(xcb_connection_t* connection) {
        const xcb_window_t focus = Exists(connection, focus_) ? focus_ : XCB_WINDOW_NONE;
        const xcb_window_t active = Exists(connection, active_) ? active_ : XCB_WINDOW_NONE;
        if (focus == XCB_WINDOW_NONE && active == XCB_WINDOW_NONE) return false;
        if (active != XCB_WINDOW_NONE) {
            // The window manager is asked to activate it as a pager would (source 2), which
            // it does without its focus-stealing rules; it raises the window too.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = active;
            message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
            message.data.data32[0] = 2;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(
                connection, 0, Root(connection),
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&message));
        }
        // The server's focus at once, so that keys sent next go there whatever the window
        // manager does meanwhile; a window that went away in between gives an error, no harm.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT,
                                                    focus != XCB_WINDOW_NONE ? focus : active,
                                                    XCB_CURRENT_TIME));
        const bool focused = error == nullptr;
        std::free(error);
        return focused;
    }

    void Later(PasteResult result) {
        QMetaObject::invokeMethod(
            this, [this, result] { emit pasted(result); }, Qt::QueuedConnection);
    }

    // The primary selection holds the clipboard's text (the code) for the paste; what it held
    // is kept to be put back.
    void LendSelection() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString code = clipboard->text(QClipboard::Clipboard);
        selectionBefore_.reset();
        if (const QMimeData* now = clipboard->mimeData(QClipboard::Selection)) {
            selectionBefore_ = std::make_unique<QMimeData>();
            for (const QString& format : now->formats()) {
                if (!format.startsWith(QLatin1String("application/x-qt-"))) {
                    selectionBefore_->setData(format, now->data(format));
                }
            }
        }
        clipboard->setText(code, QClipboard::Selection);
        lentCode_ = code;
        lent_ = true;
    }

    // Unless someone selected something meanwhile.
    void ReturnSelection() {
        if (!lent_) return;
        lent_ = false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->ownsSelection() || clipboard->text(QClipboard::Selection) != lentCode_)
            return;
        if (selectionBefore_ && !selectionBefore_->formats().isEmpty()) {
            clipboard->setMimeData(selectionBefore_.release(), QClipboard::Selection);
        } else {
            clipboard->clear(QClipboard::Selection);
        }
    }

    void Finish(PasteResult result) {
        watching_ = false;
        ReturnSelection();
        emit pasted(result);
    }

    xcb_window_t focus_ = XCB_WINDOW_NONE;
    xcb_window_t active_ = XCB_WINDOW_NONE;
    QString class_;
    QTimer* wait_ = nullptr;
    bool watching_ = false;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    std::vector<xcb_atom_t> formatsOnly_;
    bool lent_ = false;
    QString lentCode_;
    std::unique_ptr<QMimeData> selectionBefore_;
};

}  // namespace

std::unique_ptr<PasteTarget> MakeX11PasteTarget() { return std::make_unique<X11PasteTarget>(); }

}  // namespace zelvor::platform
