#pragma once
// Web sites for the tests of the update check's download: a fake HTTP client that answers as
// told (handed to what is tested in place of the network), and a real HTTP server on 127.0.0.1
// for the tests that go through the network's own client.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include "platform/HttpDownload.h"

namespace zelvor::testing {

using platform::HttpAnswer;

// Answers every GET with the next of its answers (the last one again when they run out), from
// the event loop as the network does, unless the test holds the answers back: then each request
// waits until the test answers it or lets every one go.
class FakeSite : public platform::HttpClient {
public:
    class Request : public platform::HttpRequest {
    public:
        void answer(const HttpAnswer& a) { emit finished(a); }
    };

    std::unique_ptr<platform::HttpRequest> get(const QString& address,
                                               const QString& agent) override {
        auto request = std::make_unique<Request>();
        requests.push_back({address, agent});
        pending.push_back(request.get());
        if (!held_) answerLater(request.get());
        return request;
    }

    void hold() { held_ = true; }
    // Answers every request held back, in the order they came.
    void release() {
        held_ = false;
        for (const QPointer<Request>& request : pending)
            if (request) answerLater(request);
    }
    // Answers request `i` (in the order they came) now, with `a`.
    void answer(std::size_t i, const HttpAnswer& a) {
        QVERIFY(i < pending.size() && pending[i]);
        pending[i]->answer(a);
    }
    std::size_t requestCount() const { return requests.size(); }

    std::vector<HttpAnswer> answers{{HttpAnswer::Outcome::Failed, {}}};
    std::vector<std::pair<QString, QString>> requests;
    // Every request made, while its check holds it (a check that is let go lets it go too).
    std::vector<QPointer<Request>> pending;

private:
    void answerLater(Request* request) {
        QTimer::singleShot(0, request, [this, request] {
            request->answer(answers[std::min(served_++, answers.size() - 1)]);
        });
    }
    bool held_ = false;
    std::size_t served_ = 0;
};

// A web site of the test's own on 127.0.0.1 for the checks that go through the network: it
// answers every request with `body`, or holds it unanswered.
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
                    socket->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    QByteArray body;
    bool hold = false;
    int requests = 0;
    int hungUp = 0;  // requests the program gave up before they were answered

private:
    void read(QTcpSocket* socket) {
        QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
        socket->setProperty("seen", seen);
        if (!seen.contains("\r\n\r\n") || socket->property("counted").toBool()) return;
        socket->setProperty("counted", true);
        ++requests;
        if (hold) return;
        socket->setProperty("answered", true);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n" +
                      QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QTcpServer server_;
};

}  // namespace zelvor::testing
