#pragma once
// The global shortcut on a Wayland session, where no program may grab keys itself: the
// desktop portal's GlobalShortcuts (org.freedesktop.portal.GlobalShortcuts) on the session
// bus. A session is made, the one shortcut is bound in it with the combination as the
// preferred trigger, and the portal's Activated signal for it is the press. The desktop may
// ask the user, and may choose another combination; a desktop whose portal lacks the
// interface gives Unsupported.
#include <QDBusMessage>
#include <QString>

#include "platform/GlobalShortcut.h"

namespace zelvor::platform {

class PortalGlobalShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    explicit PortalGlobalShortcut(QObject* parent = nullptr);
    ~PortalGlobalShortcut() override;

    void Register(const QKeySequence& keys) override;

    // The combination in the form the portal's preferred_trigger takes ("CTRL+ALT+z").
    static QString PreferredTrigger(const QKeySequence& keys);

private slots:
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);

private:
    void CreateSession();
    void BindShortcut();
    void CloseSession();
    // Listens for the answer to the request that `token` names, then calls `method`.
    bool Call(const QString& method, QList<QVariant> arguments, const QString& token);
    QString NextToken();
    void Fail(Status status, const QString& detail = {});

    QKeySequence keys_;
    QString session_;
    QString pendingRequest_;  // the request whose answer is awaited
    QString pendingMethod_;
    int tokens_ = 0;
};

}  // namespace zelvor::platform
