#include "platform/InstanceChannel.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace zelvor::platform {
namespace {

// The requests there are; anything else that arrives is ignored.
const QByteArray kToggleRequest = QByteArrayLiteral("toggle\n");
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kQuitRequest = QByteArrayLiteral("quit\n");
const QByteArray kShowWindowRequest = QByteArrayLiteral("window\n");
const QByteArray kPopupRequest = QByteArrayLiteral("popup\n");
constexpr int kConnectMs = 2000;
constexpr int kWriteMs = 2000;
constexpr int kRetryMs = 50;

}  // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen() {
    if (!check_) {
        check_ = new QTimer(this);
        check_->setInterval(kCheckMs);
        connect(check_, &QTimer::timeout, this, &InstanceChannel::checkStillOpen);
        check_->start();
    }
    return open();
}

bool InstanceChannel::isListening() const { return server_ && server_->isListening(); }

bool InstanceChannel::open() {
    const QString name = InstanceChannelName();
    if (name.isEmpty()) {
        // No safe place for it, and none will come of asking again every second.
        if (check_) check_->stop();
        return false;
    }
    if (server_) {
        server_->close();
        server_->deleteLater();
    }
    server_ = new QLocalServer(this);
    // Only the user who runs the program may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The caller holds the single-instance guard, so a channel left at this name belongs to a
    // copy that died.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return false;
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnection);
    return true;
}

void InstanceChannel::checkStillOpen() {
    // The server stops listening when accepting fails, and its socket file may be removed
    // under it (a cleaner of temporary folders, a mistaken command): without this check either
    // would end the channel for the rest of the run.
    if (isListening() && ChannelEndpointPresent(server_->fullServerName())) return;
    open();
}

void InstanceChannel::acceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connections are taken at once, so the server's queue never fills; the oldest open
        // one goes to make room.
        while (static_cast<int>(connections_.size()) >= kMaxConnections) {
            drop(connections_.front());
        }
        take(socket);
    }
}

void InstanceChannel::take(QLocalSocket* socket) {
    socket->setParent(this);
    connections_.emplace_back(socket);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
    // A silent or half-sent line is not waited for.
    QTimer::singleShot(kLineTimeMs, socket, [this, socket] { drop(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // A request is one short line; a peer that sends more is cut off.
        if (socket->bytesAvailable() > kToggleRequest.size()) {
            drop(socket);
            return;
        }
        if (!socket->canReadLine()) return;
        const QByteArray line = socket->readLine();
        drop(socket);
        if (line == kToggleRequest) emit toggleRequested();
        if (line == kShowRequest) emit showRequested();
        if (line == kQuitRequest) emit quitRequested();
        if (line == kShowWindowRequest) emit showWindowRequested();
        if (line == kPopupRequest) emit popupRequested();
    });
}

void InstanceChannel::drop(QLocalSocket* socket) {
    const auto found = std::find(connections_.begin(), connections_.end(), socket);
    if (found == connections_.end()) return;
    connections_.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool InstanceChannel::SendToggle(int waitMs) { return Send(kToggleRequest, waitMs); }

bool InstanceChannel::SendShow(int waitMs) { return Send(kShowRequest, waitMs); }

bool InstanceChannel::SendQuit(int waitMs) { return Send(kQuitRequest, waitMs); }
bool InstanceChannel::SendShowWindow(int waitMs) { return Send(kShowWindowRequest, waitMs); }
bool InstanceChannel::SendPopup(int waitMs) { return Send(kPopupRequest, waitMs); }

bool InstanceChannel::Send(const QByteArray& request, int waitMs) {
    const QString name = InstanceChannelName();
    if (name.isEmpty()) return false;
    // A copy that has just taken the single-instance guard may not listen yet: try again
    // until it does or the wait is over.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(
                static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, kConnectMs)))) {
            // The request may open a window of the running copy's (the panel at the pointer).
            LetServerComeForward(socket.socketDescriptor());
            socket.write(request);
            if (!socket.waitForBytesWritten(kWriteMs)) return false;
            // The running copy hangs up once it has the request.
            socket.waitForDisconnected(kWriteMs);
            return true;
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(kRetryMs);
    }
}

}  // namespace zelvor::platform
