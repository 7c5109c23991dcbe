// The paste on a Wayland session, where no program may send keys to another's window on its
// own: the desktop portal's remote keyboard (org.freedesktop.portal.RemoteDesktop). The first
// paste asks the portal for a session with a keyboard, which the desktop may put to the user;
// the session then serves every paste while the program runs, and the token the portal hands
// back lets the next start have it again without asking. The token is kept in a file only the
// user may read. A desktop without the portal, or a user who says no, leaves the code on the
// clipboard; the program asks no more until it starts again.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <system_error>

#include "platform/DurableFile.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/posix/PasteTargetPosix.h"

namespace zelvor::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
constexpr uint kKeyboard = 1;
// Kept until the user takes the permission back.
constexpr uint kPersistUntilRevoked = 2;

constexpr int kKeysymControlL = 0xffe3;
constexpr int kKeysymV = 0x0076;
// The compositor gives the focus back to the window under the panel once the panel has gone;
// keys sent sooner would reach no window.
constexpr int kFocusBackMs = 60;
// The target reads the clipboard when it takes the keys; this is the time it is given.
constexpr int kReadMs = 400;

// The token's file, in the program's folder.
QString TokenPath() { return ExecutableFolder() + QStringLiteral("RemoteDesktop.token"); }

QString ReadToken() {
    QFile file(TokenPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(4096)).trimmed();
}

void WriteToken(const QString& token) {
    std::error_code ignored;  // without it the next start asks again, no more
    const ReplaceOptions privateFile{.flushToDisk = true,
                                     .followLinks = false,
                                     .keepPermissions = false,
                                     .ownerOnly = true,
                                     .retryWhileHeld = false};
    ReplaceFileWhole(ToFsPath(TokenPath()), token.toUtf8().toStdString(), privateFile, ignored);
}

class PortalPasteTarget final : public PasteTarget {
    Q_OBJECT
public:
    PortalPasteTarget() : bus_(QDBusConnection::sessionBus()) {}

    void remember() override {}
    QString targetClass() const override { return {}; }
    // The compositor gives the focus back itself when the panel goes.
    void giveFocusBack() override {}

    void paste(const QStringList&) override {
        if (refused_ || !bus_.isConnected()) {
            Later(PasteResult::Unavailable);
            return;
        }
        waiting_ = true;
        if (!session_.isEmpty()) {
            QTimer::singleShot(kFocusBackMs, this, &PortalPasteTarget::SendKeys);
        } else if (!starting_) {
            starting_ = true;
            CreateSession();
        }
    }

private slots:
    void response(uint code, const QVariantMap& results) {
        const auto next = std::move(next_);
        next_ = nullptr;
        if (!next) return;
        if (code != 0) {
            Fail();
            return;
        }
        next(results);
    }

private:
    // Calls `method` with a fresh request token in its options; the request's answer goes
    // to `then`. The answer is listened for before the call, so that it cannot come first.
    void Ask(const QString& method, QList<QVariant> arguments, QVariantMap options,
             std::function<void(const QVariantMap&)> then) {
        const QString token = QStringLiteral("zelvor%1").arg(++requests_);
        QString sender = bus_.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        bus_.connect(kService, request, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(response(uint, QVariantMap)));
        next_ = std::move(then);
        options.insert(QStringLiteral("handle_token"), token);
        arguments.append(options);
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call.setArguments(arguments);
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    if (w->isError()) Fail();
                });
    }

    void CreateSession() {
        Ask(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("zelvor")}},
            [this](const QVariantMap& results) {
                const QVariant handle = results.value(QStringLiteral("session_handle"));
                const QString session = handle.canConvert<QDBusObjectPath>()
                                            ? handle.value<QDBusObjectPath>().path()
                                            : handle.toString();
                if (session.isEmpty()) {
                    Fail();
                    return;
                }
                SelectDevices(session);
            });
    }

    void SelectDevices(const QString& session) {
        QVariantMap options{{QStringLiteral("types"), kKeyboard},
                            {QStringLiteral("persist_mode"), kPersistUntilRevoked}};
        if (const QString token = ReadToken(); !token.isEmpty()) {
            options.insert(QStringLiteral("restore_token"), token);
        }
        Ask(QStringLiteral("SelectDevices"), {QVariant::fromValue(QDBusObjectPath(session))},
            options, [this, session](const QVariantMap&) { Start(session); });
    }

    void Start(const QString& session) {
        Ask(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(session)), QString()}, {},
            [this, session](const QVariantMap& results) {
                if (!(results.value(QStringLiteral("devices")).toUInt() & kKeyboard)) {
                    Fail();
                    return;
                }
                const QString token = results.value(QStringLiteral("restore_token")).toString();
                if (!token.isEmpty()) WriteToken(token);
                session_ = session;
                starting_ = false;
                if (waiting_) QTimer::singleShot(kFocusBackMs, this, &PortalPasteTarget::SendKeys);
            });
    }

    void SendKeys() {
        if (!waiting_ || session_.isEmpty()) return;
        for (const auto [keysym, state] : {std::pair{kKeysymControlL, 1u},
                                           {kKeysymV, 1u},
                                           {kKeysymV, 0u},
                                           {kKeysymControlL, 0u}}) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                kService, kPath, kInterface, QStringLiteral("NotifyKeyboardKeysym"));
            call.setArguments(
                {QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap(), keysym, state});
            bus_.asyncCall(call);
        }
        QTimer::singleShot(kReadMs, this, [this] { Done(PasteResult::Pasted); });
    }

    void Fail() {
        next_ = nullptr;
        refused_ = true;
        starting_ = false;
        if (!session_.isEmpty()) {
            bus_.asyncCall(QDBusMessage::createMethodCall(kService, session_, kSessionInterface,
                                                          QStringLiteral("Close")));
            session_.clear();
        }
        if (waiting_) Done(PasteResult::Unavailable);
    }

    void Done(PasteResult result) {
        waiting_ = false;
        emit pasted(result);
    }

    void Later(PasteResult result) {
        QMetaObject::invokeMethod(
            this, [this, result] { emit pasted(result); }, Qt::QueuedConnection);
    }

    QDBusConnection bus_;
    QString session_;
    bool starting_ = false;
    bool waiting_ = false;
    bool refused_ = false;
    int requests_ = 0;
    std::function<void(const QVariantMap&)> next_;
};

}  // namespace

std::unique_ptr<PasteTarget> MakePortalPasteTarget() {
    return std::make_unique<PortalPasteTarget>();
}

}  // namespace zelvor::platform

#include "PasteTargetPortal.moc"
