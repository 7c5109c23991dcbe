// The trays of X11 and freedesktop desktops: an XEmbed tray manager owns the selection
// "_NET_SYSTEM_TRAY_S<screen>"; a StatusNotifier host (KDE Plasma, GNOME's AppIndicator
// extension, waybar, ...) is announced by the watcher "org.kde.StatusNotifierWatcher" on the
// session bus.
#include <string>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

#include "platform/TrayPresence.h"
#include "platform/posix/X11Selection.h"

namespace zelvor::platform {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
// How often the XEmbed selection is looked at: a new panel gets the icon within this time.
constexpr int kPollMs = 1000;

bool XEmbedTrayRuns() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return false;
    int screen = 0;
    bool found = false;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem && !found;
         xcb_screen_next(&roots), ++screen) {
        const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
        found = SelectionOwned(connection, name.c_str());
    }
    return found;
}

class DesktopTrayPresence : public TrayPresence {
    Q_OBJECT
public:
    DesktopTrayPresence() {
        xembed_ = XEmbedTrayRuns();
        poll_.setInterval(kPollMs);
        connect(&poll_, &QTimer::timeout, this, [this] {
            const bool before = known();
            xembed_ = XEmbedTrayRuns();
            tell(before);
        });
        // Without X11 the selection is never there; polling it would only wake the program.
        if (X11Connection()) poll_.start();
        watchStatusNotifier();
    }

    bool available() const override { return XEmbedTrayRuns() || statusNotifierHost_; }

public slots:
    // The watcher's host came or went: ask it again, without waiting for the answer.
    void askHost() {
        auto* pending = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(HostQuestion(), 2000), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *call;
                    setHost(!reply.isError() && reply.value().variant().toBool());
                });
    }

private:
    // What was last seen, to tell a change.
    bool known() const { return xembed_ || statusNotifierHost_; }

    void tell(bool before) {
        if (known() != before) emit changed(known());
    }

    void setHost(bool registered) {
        const bool before = known();
        statusNotifierHost_ = registered;
        tell(before);
    }

    void watchStatusNotifier() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        watcher_ = new QDBusServiceWatcher(
            kWatcherService, bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
            this);
        connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { askHost(); });
        connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { setHost(false); });
        bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                    QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(askHost()));
        bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                    QStringLiteral("StatusNotifierHostUnregistered"), this, SLOT(askHost()));
        // The one blocking question, at start: whether a watcher is there already.
        if (bus.interface() && bus.interface()->isServiceRegistered(kWatcherService)) {
            statusNotifierHost_ = HostRegisteredNow(bus);
        }
    }

    // A watcher without a host shows nothing: only a registered host counts.
    static bool HostRegisteredNow(QDBusConnection& bus) {
        const QDBusMessage reply = bus.call(HostQuestion(), QDBus::Block, 2000);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
    }

    static QDBusMessage HostQuestion() {
        QDBusMessage question = QDBusMessage::createMethodCall(
            kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        question.setArguments({kWatcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
        return question;
    }

    QTimer poll_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool xembed_ = false;
    bool statusNotifierHost_ = false;
};

}  // namespace

std::unique_ptr<TrayPresence> MakeSystemTrayPresence() {
    return std::make_unique<DesktopTrayPresence>();
}

}  // namespace zelvor::platform

#include "TrayWatchPosix.moc"
