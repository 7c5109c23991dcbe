#include "platform/HttpDownload.h"

#include <atomic>
#include <memory>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace zelvor::platform {
namespace {

// The system's proxy settings for every request of one manager, without touching the
// application-wide proxy.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

// Network-level failures (no connection, a dropped one, a proxy that cannot be reached) mean
// the answer is missing or cut short; HTTP errors come with the server's whole page.
bool IsNetworkFailure(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

class NetworkClient : public HttpClient {
public:
    HttpAnswer get(const QString& address, const QString& agent) override {
        QNetworkAccessManager manager;
        manager.setProxyFactory(new SystemProxies);
        QNetworkRequest request{QUrl(address)};
        request.setHeader(QNetworkRequest::UserAgentHeader, agent);

        HttpAnswer answer;
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        reply->setReadBufferSize(kHttpMaxBytes + 1);
        bool tooLarge = false;
        bool timedOut = false;
        const auto take = [&] {
            answer.body += reply->readAll();
            if (answer.body.size() > kHttpMaxBytes) {
                tooLarge = true;
                reply->abort();
            }
        };
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
            // A length announced beyond the bound is not waited for.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kHttpMaxBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        deadline.start(kHttpTimeoutMs);
        if (!reply->isFinished()) loop.exec();
        if (!tooLarge && !timedOut) take();

        if (tooLarge) {
            answer.outcome = HttpAnswer::Outcome::TooLarge;
        } else if (timedOut) {
            answer.outcome = HttpAnswer::Outcome::TimedOut;
        } else if (IsNetworkFailure(reply->error())) {
            answer.outcome = HttpAnswer::Outcome::Failed;
        } else {
            answer.outcome = HttpAnswer::Outcome::Complete;
        }
        if (answer.outcome != HttpAnswer::Outcome::Complete) answer.body.clear();
        return answer;
    }
};

NetworkClient g_network;
std::atomic<HttpClient*> g_client{&g_network};

}  // namespace

HttpClient* SetHttpClient(HttpClient* client) {
    return g_client.exchange(client ? client : &g_network);
}

HttpClient& SystemHttpClient() { return g_network; }
HttpClient& CurrentHttpClient() { return *g_client.load(); }

HttpAnswer HttpGet(const QString& address, const QString& agent) {
    return g_client.load()->get(address, agent);
}

}  // namespace zelvor::platform
