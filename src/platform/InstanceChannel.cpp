#include "platform/InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace zelvor::platform {
namespace {

// The requests there are; anything else that arrives is ignored.
const QByteArray kToggleRequest = QByteArrayLiteral("toggle\n");
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
constexpr int kConnectMs = 2000;
constexpr int kWriteMs = 2000;

}  // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen() {
    server_ = new QLocalServer(this);
    // Only the user who runs the program may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = InstanceChannelName();
    // The caller holds the single-instance guard, so a channel left at this name belongs to a
    // copy that died.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return false;
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
    return true;
}

void InstanceChannel::acceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QPointer<QLocalSocket> guarded(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded] {
            if (!guarded) return;
            // A request is one short line ("toggle" the longest); a peer that sends more is
            // cut off.
            if (guarded->bytesAvailable() > kToggleRequest.size()) {
                guarded->abort();
                return;
            }
            if (!guarded->canReadLine()) return;
            const QByteArray line = guarded->readLine();
            guarded->disconnectFromServer();
            if (line == kToggleRequest) emit toggleRequested();
            if (line == kShowRequest) emit showRequested();
        });
    }
}

bool InstanceChannel::SendToggle() { return Send(kToggleRequest); }

bool InstanceChannel::SendShow() { return Send(kShowRequest); }

bool InstanceChannel::Send(const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(InstanceChannelName());
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(kWriteMs)) return false;
    // The running copy hangs up once it has the request.
    socket.waitForDisconnected(kWriteMs);
    return true;
}

}  // namespace zelvor::platform
