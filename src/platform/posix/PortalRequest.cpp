/*
 * Sends one method call to the desktop portal over the session bus and turns the signal that comes
 * back later into a Qt signal. Send works out the request's object path from the bus name and the
 * token, subscribes to it, and only then makes the call. Either an error reply to the call or the
 * Response signal ends the request through Drop, and the destructor ends the subscription.
 */
#include "platform/posix/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <utility>

namespace zelvor::platform {
namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");

QDBusConnection Bus() { return QDBusConnection::sessionBus(); }

}  // namespace

QString NextPortalToken() {
    static int issued = 0;  // the main thread's: the portal clients live there
    return QStringLiteral("zelvor%1").arg(++issued);
}

QString PortalObjectPath(const QVariant& handle) {
    return handle.canConvert<QDBusObjectPath>() && handle.userType() != QMetaType::QString
               ? qvariant_cast<QDBusObjectPath>(handle).path()
               : handle.toString();
}

PortalRequest* PortalRequest::Send(const QDBusMessage& call, const QString& token, QObject* parent,
                                   QString* why) {
    // The path the portal gives the request: our unique name without its ":", dots as "_".
    QString sender = Bus().baseService().mid(1);
    // With the unique name ":1.42" and the token "zelvor3", the path ends in
    // "/request/1_42/zelvor3".
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    auto* request = new PortalRequest(
        kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token, parent);
    if (!Bus().connect(kPortalService, request->path_, kRequestInterface, kResponse, request,
                       SLOT(onResponse(QDBusMessage)))) {
        if (why) *why = Bus().lastError().message();
        request->path_.clear();  // nothing to stop listening to
        delete request;
        return nullptr;
    }
    // The watcher is the request's child, so a request deleted early takes it along and the lambda
    // never sees a dangling pointer.
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
        watcher->deleteLater();
        // A successful reply is not the answer: the request stays alive until Response arrives.
        if (!watcher->isError()) return;
        emit request->failed(watcher->error().message());
        request->Drop();
    });
    return request;
}

PortalRequest::PortalRequest(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {}

PortalRequest::~PortalRequest() {
    if (path_.isEmpty()) return;
    Bus().disconnect(kPortalService, path_, kRequestInterface, kResponse, this,
                     SLOT(onResponse(QDBusMessage)));
}

void PortalRequest::Drop() {
    // Cuts the receivers off at once, so emit before calling this; the bus subscription lasts
    // until the destructor runs.
    disconnect();  // every connection of its signals
    deleteLater();
}

void PortalRequest::onResponse(const QDBusMessage& message) {
    if (message.path() != path_) return;
    const QList<QVariant> arguments = message.arguments();
    // An answer without its results is the desktop's failure.
    const uint code = arguments.size() < 2 ? 2u : arguments.value(0).toUInt();
    // With fewer than two arguments, value(1) is an invalid variant and the results are an empty
    // map.
    emit answered(code, qdbus_cast<QVariantMap>(arguments.value(1)));
    Drop();
}

}  // namespace zelvor::platform
