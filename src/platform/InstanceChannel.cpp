#include "platform/InstanceChannel.h"

#include <algorithm>
#include <memory>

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
// "import <path>" and "import-to <path> <address>", each part percent-encoded, so that no
// blank or line break of a path can change the request; answered by "ok <report>" or
// "failed <report>".
const QByteArray kImportRequest = QByteArrayLiteral("import ");
const QByteArray kImportToRequest = QByteArrayLiteral("import-to ");
const QByteArray kQuitRequest = QByteArrayLiteral("quit\n");
const QByteArray kShowWindowRequest = QByteArrayLiteral("window\n");
const QByteArray kPopupRequest = QByteArrayLiteral("popup\n");
constexpr int kConnectMs = 2000;
constexpr int kWriteMs = 2000;
constexpr int kRetryMs = 50;
// An answer longer than this is no answer of the program's.
constexpr qint64 kMaxAnswerBytes = qint64{1} << 20;

// The running copy's channel, connected; none when it does not listen within `waitMs`. A copy
// that has just taken the single-instance guard may not listen yet: try again until it does or
// the wait is over.
std::unique_ptr<QLocalSocket> ConnectToRunningCopy(int waitMs) {
    const QString name = InstanceChannelName();
    if (name.isEmpty()) return nullptr;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(name);
        if (socket->waitForConnected(
                static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, kConnectMs)))) {
            return socket;
        }
        if (deadline.hasExpired()) return nullptr;
        QThread::msleep(kRetryMs);
    }
}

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
        // A request is one line; a peer that sends more is cut off.
        if (socket->bytesAvailable() > kMaxLineBytes) {
            drop(socket);
            return;
        }
        if (!socket->canReadLine()) return;
        takeLine(socket, socket->readLine());
    });
}

void InstanceChannel::takeLine(QLocalSocket* socket, const QByteArray& line) {
    if (line.startsWith(kImportToRequest) && line.endsWith('\n')) {
        const QList<QByteArray> parts = line.mid(kImportToRequest.size()).chopped(1).split(' ');
        if (parts.size() != 2 || waitingImports_ >= kMaxWaitingImports) {
            drop(socket);
            return;
        }
        // The connection stays open for the answer, out of the count of those still sending.
        const auto found = std::find(connections_.begin(), connections_.end(), socket);
        if (found != connections_.end()) connections_.erase(found);
        socket->disconnect(this);
        ++waitingImports_;
        const QPointer<QLocalSocket> peer(socket);
        bool answered = false;
        const AnswerImport answer = [this, peer, answered](const ImportAnswer& a) mutable {
            if (answered) return;
            answered = true;
            --waitingImports_;
            if (!peer) return;
            peer->write((a.ok ? QByteArrayLiteral("ok ") : QByteArrayLiteral("failed ")) +
                        a.report.toUtf8().toPercentEncoding() + '\n');
            // The socket goes once its answer is out: deleted sooner, it would take the answer
            // with it. A peer that reads nothing is not waited for long.
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            QTimer::singleShot(kLineTimeMs, peer, [peer] {
                if (peer) peer->abort();
            });
            peer->disconnectFromServer();
        };
        emit importAndAnswerRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(parts[0])),
                                      QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1])),
                                      answer);
        return;
    }
    drop(socket);
    if (line == kToggleRequest) emit toggleRequested();
    if (line == kShowRequest) emit showRequested();
    if (line == kQuitRequest) emit quitRequested();
    if (line == kShowWindowRequest) emit showWindowRequested();
    if (line == kPopupRequest) emit popupRequested();
    if (line.startsWith(kImportRequest) && line.endsWith('\n')) {
        const QByteArray path = line.mid(kImportRequest.size()).chopped(1);
        if (!path.isEmpty() && !path.contains(' ')) {
            emit importRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(path)));
        }
    }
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

bool InstanceChannel::SendImport(const QString& path, int waitMs) {
    return Send(kImportRequest + path.toUtf8().toPercentEncoding() + '\n', waitMs);
}

std::optional<InstanceChannel::ImportAnswer> InstanceChannel::SendImportAndWait(
    const QString& path, const QString& address, int waitMs, int answerMs) {
    const QByteArray request = kImportToRequest + path.toUtf8().toPercentEncoding() + ' ' +
                               address.toUtf8().toPercentEncoding() + '\n';
    if (request.size() > kMaxLineBytes) return std::nullopt;
    const std::unique_ptr<QLocalSocket> socket = ConnectToRunningCopy(waitMs);
    if (!socket) return std::nullopt;
    socket->write(request);
    if (!socket->waitForBytesWritten(kWriteMs)) return std::nullopt;
    // The answer comes once the import has ended, in one line.
    const QDeadlineTimer answered(answerMs);
    while (!socket->canReadLine()) {
        if (answered.hasExpired() || socket->bytesAvailable() > kMaxAnswerBytes) {
            return std::nullopt;
        }
        const bool more = socket->waitForReadyRead(
            static_cast<int>(std::clamp<qint64>(answered.remainingTime(), 1, 1000)));
        if (!more && socket->state() != QLocalSocket::ConnectedState && !socket->canReadLine()) {
            return std::nullopt;
        }
    }
    const QByteArray line = socket->readLine().trimmed();
    const qsizetype blank = line.indexOf(' ');
    const QByteArray outcome = blank < 0 ? line : line.left(blank);
    if (outcome != "ok" && outcome != "failed") return std::nullopt;
    return ImportAnswer{outcome == "ok", QString::fromUtf8(QByteArray::fromPercentEncoding(
                                             blank < 0 ? QByteArray() : line.mid(blank + 1)))};
}

bool InstanceChannel::SendQuit(int waitMs) { return Send(kQuitRequest, waitMs); }
bool InstanceChannel::SendShowWindow(int waitMs) { return Send(kShowWindowRequest, waitMs); }
bool InstanceChannel::SendPopup(int waitMs) { return Send(kPopupRequest, waitMs); }

bool InstanceChannel::Send(const QByteArray& request, int waitMs) {
    const std::unique_ptr<QLocalSocket> socket = ConnectToRunningCopy(waitMs);
    if (!socket) return false;
    // The request may open a window of the running copy's (the panel at the pointer).
    LetServerComeForward(socket->socketDescriptor());
    socket->write(request);
    if (!socket->waitForBytesWritten(kWriteMs)) return false;
    // The running copy hangs up once it has the request.
    socket->waitForDisconnected(kWriteMs);
    return true;
}

}  // namespace zelvor::platform
