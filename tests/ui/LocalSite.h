#pragma once
// A real HTTP server on 127.0.0.1 for the tests that go through the network's own client.
#include <algorithm>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace zelvor::testing {

// A web site of the test's own on 127.0.0.1 for the checks that go through the network: it
// answers every request with `body`, sends it on to `redirectTo`, holds it unanswered, or, with
// `route`, answers each request as the test says.
class LocalSite : public QObject {
public:
    LocalSite() {
        if (!server_.listen(QHostAddress::LocalHost))
            QTest::qFail("no port for the local site", __FILE__, __LINE__);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    if (!socket->property("answered").toBool()) ++hungUp;
                    if (socket->property("open").toBool()) --open;
                    socket->setProperty("open", false);
                    socket->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // One request's answer: the whole HTTP answer, sent `afterMs` later.
    struct Answer {
        QByteArray bytes;
        int afterMs = 0;
    };
    // The answer to a request of `method` for `path`; nothing holds it unanswered.
    std::function<std::optional<Answer>(const QByteArray& method, const QByteArray& path)> route;
    // Requests taken and not yet answered or given up, now and at the most.
    int open = 0;
    int mostOpen = 0;
    QByteArrayList seenLines;  // the first line of every request, in order

    // A whole answer of `status` with `body`.
    static QByteArray Reply(int status, const QByteArray& body = {}) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " X\r\nContent-Type: image/gif\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    QByteArray body;
    QByteArray redirectTo;  // an address: every request is answered "302 Found" to there
    bool hold = false;
    int requests = 0;
    int hungUp = 0;        // requests the program gave up before they were answered
    QByteArray firstLine;  // of the latest request, as it came

private:
    void read(QTcpSocket* socket) {
        QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
        socket->setProperty("seen", seen);
        if (!seen.contains("\r\n\r\n") || socket->property("counted").toBool()) return;
        socket->setProperty("counted", true);
        ++requests;
        firstLine = seen.left(seen.indexOf("\r\n"));
        seenLines << firstLine;
        if (route) {
            const QByteArrayList parts = firstLine.split(' ');
            const std::optional<Answer> answer = route(parts.value(0), parts.value(1));
            socket->setProperty("open", true);
            mostOpen = std::max(mostOpen, ++open);
            if (!answer) return;
            QTimer::singleShot(answer->afterMs, socket, [this, socket, bytes = answer->bytes] {
                if (!socket->property("open").toBool()) return;
                socket->setProperty("open", false);
                --open;
                socket->setProperty("answered", true);
                socket->write(bytes);
                socket->disconnectFromHost();
            });
            return;
        }
        if (hold) return;
        socket->setProperty("answered", true);
        if (!redirectTo.isEmpty()) {
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirectTo +
                          "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n" +
                      QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QTcpServer server_;
};

}  // namespace zelvor::testing
