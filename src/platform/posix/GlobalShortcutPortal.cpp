#include "platform/posix/GlobalShortcutPosix.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "platform/posix/PortalRequest.h"

namespace {

// One entry of the portal's a(sa{sv}) lists: a shortcut's id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace zelvor::platform {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// The program binds one shortcut: the one that opens the smiley popup.
const QString kShortcutId = QStringLiteral("popup");

QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

// The XKB name of a key without a character of its own, as the portal's triggers spell them.
QString KeyName(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(key - Qt::Key_A + 'a');
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
        case Qt::Key_Escape:
            return QStringLiteral("Escape");
        case Qt::Key_Tab:
            return QStringLiteral("Tab");
        case Qt::Key_Backspace:
            return QStringLiteral("BackSpace");
        case Qt::Key_Return:
            return QStringLiteral("Return");
        case Qt::Key_Insert:
            return QStringLiteral("Insert");
        case Qt::Key_Delete:
            return QStringLiteral("Delete");
        case Qt::Key_Pause:
            return QStringLiteral("Pause");
        case Qt::Key_Print:
            return QStringLiteral("Print");
        case Qt::Key_Home:
            return QStringLiteral("Home");
        case Qt::Key_End:
            return QStringLiteral("End");
        case Qt::Key_Left:
            return QStringLiteral("Left");
        case Qt::Key_Up:
            return QStringLiteral("Up");
        case Qt::Key_Right:
            return QStringLiteral("Right");
        case Qt::Key_Down:
            return QStringLiteral("Down");
        case Qt::Key_PageUp:
            return QStringLiteral("Page_Up");
        case Qt::Key_PageDown:
            return QStringLiteral("Page_Down");
        case Qt::Key_Space:
            return QStringLiteral("space");
        default:
            return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

}  // namespace

PortalGlobalShortcut::PortalGlobalShortcut(QObject* parent) : GlobalShortcut(parent) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    Bus().connect(kPortalService, kPortalPath, kInterface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusMessage)));
}

PortalGlobalShortcut::~PortalGlobalShortcut() { CloseSession(); }

QString PortalGlobalShortcut::PreferredTrigger(const QKeySequence& keys) {
    if (keys.isEmpty()) return {};
    const QKeyCombination combination = keys[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QStringList parts;
    if (modifiers & Qt::ControlModifier) parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier) parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier) parts << QStringLiteral("LOGO");
    parts << KeyName(combination.key());
    return parts.join(QLatin1Char('+'));
}

void PortalGlobalShortcut::Register(const QKeySequence& keys) {
    CloseSession();
    keys_ = keys;
    const int round = ++rounds_;
    if (keys.isEmpty()) {
        SetStatus(Status::Off);
        return;
    }
    SetStatus(Status::Waiting);
    // Whether the desktop's portal has the interface at all: its version says so.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    ask << kInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, round] {
        watcher->deleteLater();
        // A later Register has taken over.
        if (round != rounds_) return;
        if (watcher->isError()) {
            Fail(Status::Unsupported);
            return;
        }
        CreateSession();
    });
}

bool PortalGlobalShortcut::Call(const QString& method, QList<QVariant> arguments,
                                const QString& token) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, method);
    call.setArguments(arguments);
    QString why;
    PortalRequest* request = PortalRequest::Send(call, token, this, &why);
    if (!request) {
        Fail(Status::Refused, why);
        return false;
    }
    pending_ = request;
    pendingMethod_ = method;
    connect(request, &PortalRequest::answered, this, [this](uint code, const QVariantMap& results) {
        pending_.clear();  // it goes on its own once it has answered
        Answered(code, results);
    });
    connect(request, &PortalRequest::failed, this, [this](const QString& message) {
        pending_.clear();
        Fail(Status::Refused, message);
    });
    return true;
}

void PortalGlobalShortcut::CreateSession() {
    const QVariantMap options{{QStringLiteral("handle_token"), NextPortalToken()},
                              {QStringLiteral("session_handle_token"), NextPortalToken()}};
    Call(QStringLiteral("CreateSession"), {options}, options.value("handle_token").toString());
}

void PortalGlobalShortcut::BindShortcut() {
    const QString token = NextPortalToken();
    const QList<PortalShortcut> shortcuts{
        {kShortcutId,
         {{QStringLiteral("description"), QStringLiteral("Открыть панель смайликов")},
          {QStringLiteral("preferred_trigger"), PreferredTrigger(keys_)}}}};
    Call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
          QVariantMap{{QStringLiteral("handle_token"), token}}},
         token);
}

void PortalGlobalShortcut::CloseSession() {
    if (pending_) {
        pending_->Drop();
        pending_.clear();
    }
    if (session_.isEmpty()) return;
    Bus().disconnect(kPortalService, session_, kPortalSessionInterface, QStringLiteral("Closed"),
                     this, SLOT(onSessionClosed()));
    Bus().call(QDBusMessage::createMethodCall(kPortalService, session_, kPortalSessionInterface,
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
    session_.clear();
}

void PortalGlobalShortcut::Fail(Status status, const QString& detail) {
    CloseSession();
    SetStatus(status, detail);
}

void PortalGlobalShortcut::Answered(uint code, const QVariantMap& results) {
    if (code != 0) {
        // 1: the user said no; 2: the desktop could not.
        Fail(Status::Refused);
        return;
    }
    if (pendingMethod_ == QStringLiteral("CreateSession")) {
        session_ = PortalObjectPath(results.value(QStringLiteral("session_handle")));
        if (session_.isEmpty()) {
            Fail(Status::Refused);
            return;
        }
        // The desktop may end the session on its own (its settings, a restart of the portal).
        Bus().connect(kPortalService, session_, kPortalSessionInterface, QStringLiteral("Closed"),
                      this, SLOT(onSessionClosed()));
        BindShortcut();
        return;
    }
    const auto bound =
        qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
    for (const PortalShortcut& shortcut : bound) {
        if (shortcut.id == kShortcutId) {
            SetStatus(Status::Active, {},
                      shortcut.properties.value(QStringLiteral("trigger_description")).toString());
            return;
        }
    }
    Fail(Status::Refused);
}

void PortalGlobalShortcut::onSessionClosed() {
    Bus().disconnect(kPortalService, session_, kPortalSessionInterface, QStringLiteral("Closed"),
                     this, SLOT(onSessionClosed()));
    session_.clear();
    SetStatus(Status::Refused, QStringLiteral("сеанс закрыт рабочим столом"));
}

void PortalGlobalShortcut::onActivated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (session_.isEmpty() || status() != Status::Active || arguments.size() < 2) return;
    const QString session = PortalObjectPath(arguments.at(0));
    if (session == session_ && arguments.at(1).toString() == kShortcutId) emit activated();
}

}  // namespace zelvor::platform
