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
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/DurableFile.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/posix/PasteTargetPosix.h"
#include "platform/posix/PortalRequest.h"

namespace zelvor::platform {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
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
// A portal that has not given the keyboard within this time (its question to the user left
// open, or the portal hung) counts as a refusal: the panel cannot wait for it for ever.
constexpr int kConsentMs = 120000;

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
    void remember() override {}
    QString targetClass() const override { return {}; }
    // The compositor gives the focus back itself when the panel goes.
    void giveFocusBack() override {}

    void paste(const QStringList&) override {
        if (refused_ || !Bus().isConnected()) {
            Later(PasteResult::Unavailable);
            return;
        }
        waiting_ = true;
        if (!session_.isEmpty()) {
            QTimer::singleShot(kFocusBackMs, this, &PortalPasteTarget::SendKeys);
        } else if (!starting_) {
            starting_ = true;
            if (!consent_) {
                consent_ = new QTimer(this);
                consent_->setSingleShot(true);
                connect(consent_, &QTimer::timeout, this, [this] {
                    if (starting_) Fail();
                });
            }
            consent_->start(kConsentMs);
            CreateSession();
        }
    }

private:
    // Calls `method` with a fresh request token in its options; a granted answer goes to
    // `then`, anything else ends the asking.
    void Ask(const QString& method, QList<QVariant> arguments, QVariantMap options,
             std::function<void(const QVariantMap&)> then) {
        const QString token = NextPortalToken();
        options.insert(QStringLiteral("handle_token"), token);
        arguments.append(options);
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface, method);
        call.setArguments(arguments);
        pending_ = PortalRequest::Send(call, token, this);
        if (!pending_) {
            Fail();
            return;
        }
        connect(pending_, &PortalRequest::answered, this,
                [this, then = std::move(then)](uint code, const QVariantMap& results) {
                    pending_.clear();  // it goes on its own once it has answered
                    if (code != 0) {
                        Fail();
                        return;
                    }
                    then(results);
                });
        connect(pending_, &PortalRequest::failed, this, [this] {
            pending_.clear();
            Fail();
        });
    }

    void CreateSession() {
        Ask(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("zelvor")}},
            [this](const QVariantMap& results) {
                const QString session =
                    PortalObjectPath(results.value(QStringLiteral("session_handle")));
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
                consent_->stop();
                starting_ = false;
                if (waiting_) QTimer::singleShot(kFocusBackMs, this, &PortalPasteTarget::SendKeys);
            });
    }

    void SendKeys() {
        if (!waiting_ || session_.isEmpty()) return;
        SendKey(0);
    }

    // One key event after the other, each once the portal has taken the one before: the
    // portal handles calls on several threads, and calls sent together may reach the
    // compositor in any order.
    void SendKey(std::size_t index) {
        static constexpr std::pair<int, uint> kPaste[] = {
            {kKeysymControlL, 1u}, {kKeysymV, 1u}, {kKeysymV, 0u}, {kKeysymControlL, 0u}};
        if (index == std::size(kPaste)) {
            QTimer::singleShot(kReadMs, this, [this] { Done(PasteResult::Pasted); });
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kInterface,
                                                           QStringLiteral("NotifyKeyboardKeysym"));
        call.setArguments({QVariant::fromValue(QDBusObjectPath(session_)), QVariantMap(),
                           kPaste[index].first, kPaste[index].second});
        auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, index](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    // A session the desktop has closed meanwhile is asked for again next time.
                    if (w->isError()) {
                        session_.clear();
                        Done(PasteResult::Unavailable);
                        return;
                    }
                    SendKey(index + 1);
                });
    }

    void Fail() {
        if (pending_) {
            pending_->Drop();
            pending_.clear();
        }
        refused_ = true;
        starting_ = false;
        if (!session_.isEmpty()) {
            Bus().asyncCall(QDBusMessage::createMethodCall(
                kPortalService, session_, kPortalSessionInterface, QStringLiteral("Close")));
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

    // The session bus, reached only once a paste asks for it.
    static QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

    QString session_;
    bool starting_ = false;
    bool waiting_ = false;
    bool refused_ = false;
    QTimer* consent_ = nullptr;
    // The request whose answer is awaited.
    QPointer<PortalRequest> pending_;
};

}  // namespace

std::unique_ptr<PasteTarget> MakePortalPasteTarget() {
    return std::make_unique<PortalPasteTarget>();
}

}  // namespace zelvor::platform

#include "PasteTargetPortal.moc"
