#pragma once
// A call to the desktop portal (org.freedesktop.portal.Desktop on the session bus) that answers
// later: the portal makes a request object whose path it builds from the caller's bus name and
// the handle token the call carries, and that object's Response signal is the answer.
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zelvor::platform {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kPortalSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// A handle token no other request of the program has had: the portal clients share one bus
// connection, and two requests with one token would listen on the same object.
QString NextPortalToken();

// An object path the portal handed back; some portals send it as a string.
QString PortalObjectPath(const QVariant& handle);

class PortalRequest : public QObject {
    Q_OBJECT
public:
    // Listens on the request object for `token` (which the caller has put into the call's
    // options as "handle_token"), then sends `call`: listening first means no answer can come
    // too early. Null, with the bus's reason in `why`, when the bus would not listen.
    static PortalRequest* Send(const QDBusMessage& call, const QString& token, QObject* parent,
                               QString* why = nullptr);
    ~PortalRequest() override;

    // The answer is no longer wanted: nothing more is reported, and the request goes from the
    // event loop (it may be inside one of its own signals).
    void Drop();

signals:
    // The portal's answer: 0 granted, 1 the user said no, 2 the desktop could not. The request
    // goes once it has told.
    void answered(uint code, const QVariantMap& results);
    // The call itself failed (no such method, an argument refused); no answer follows.
    void failed(const QString& message);

private slots:
    void onResponse(const QDBusMessage& message);

private:
    PortalRequest(QString path, QObject* parent);

    QString path_;
};

}  // namespace zelvor::platform
