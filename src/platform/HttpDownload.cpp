#include "platform/HttpDownload.h"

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

// One GET through a manager of its own, which goes with it.
class NetworkRequest final : public HttpRequest {
public:
    NetworkRequest(const QString& address, const QString& agent) {
        manager_.setProxyFactory(new SystemProxies);
        QNetworkRequest request{QUrl(address)};
        request.setHeader(QNetworkRequest::UserAgentHeader, agent);
        reply_.reset(manager_.get(request));
        reply_->setReadBufferSize(kHttpMaxBytes + 1);
        // A length announced beyond the bound is not waited for.
        connect(reply_.get(), &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kHttpMaxBytes)
                End(HttpAnswer::Outcome::TooLarge);
        });
        connect(reply_.get(), &QNetworkReply::readyRead, this, [this] { Take(); });
        connect(reply_.get(), &QNetworkReply::finished, this, [this] { Finish(); });
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { End(HttpAnswer::Outcome::TimedOut); });
        deadline_.start(kHttpTimeoutMs);
    }

    ~NetworkRequest() override {
        // Abandoned (or over): nothing more is reported, and an open connection closes now.
        Stop();
    }

private:
    void Take() {
        body_ += reply_->readAll();
        if (body_.size() > kHttpMaxBytes) End(HttpAnswer::Outcome::TooLarge);
    }

    void Finish() {
        if (ended_) return;
        Take();
        if (ended_) return;
        End(IsNetworkFailure(reply_->error()) ? HttpAnswer::Outcome::Failed
                                              : HttpAnswer::Outcome::Complete);
    }

    // Stops the exchange and reports `outcome` from the event loop, so that whoever receives
    // it never runs inside the network reply's own signal.
    void End(HttpAnswer::Outcome outcome) {
        if (ended_) return;
        ended_ = true;
        Stop();
        HttpAnswer answer{outcome, outcome == HttpAnswer::Outcome::Complete ? body_ : QByteArray()};
        body_.clear();
        QMetaObject::invokeMethod(
            this, [this, answer = std::move(answer)] { emit finished(answer); },
            Qt::QueuedConnection);
    }

    void Stop() {
        deadline_.stop();
        // Aborting reports "finished" at once: no longer to this request.
        reply_->disconnect(this);
        if (!reply_->isFinished()) reply_->abort();
    }

    QNetworkAccessManager manager_;  // first: its replies go before it
    std::unique_ptr<QNetworkReply> reply_;
    QTimer deadline_;
    QByteArray body_;
    bool ended_ = false;
};

class NetworkClient : public HttpClient {
public:
    std::unique_ptr<HttpRequest> get(const QString& address, const QString& agent) override {
        return std::make_unique<NetworkRequest>(address, agent);
    }
};

NetworkClient g_network;

}  // namespace

HttpClient& SystemHttpClient() { return g_network; }

}  // namespace zelvor::platform
