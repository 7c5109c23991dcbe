#include "platform/HttpDownload.h"

#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/ProxyRelay.h"

namespace zelvor::platform {
namespace {

// Network-level failures (no connection, a dropped one, a proxy that cannot be reached) mean
// the answer is missing or cut short; HTTP errors come with the server's whole page.
bool IsNetworkFailure(QNetworkReply::NetworkError error) {
    // Relies on Qt's numbering, where connection and proxy errors come before ContentAccessDenied
    // (201): a refused connection (1) is a failure, a 404 (203) is not.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// One GET through a manager of its own, which goes with it.
class NetworkRequest final : public HttpRequest {
public:
    NetworkRequest(const QString& address, const QString& agent) : request_{QUrl(address)} {
        request_.setHeader(QNetworkRequest::UserAgentHeader, agent);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { End(HttpAnswer::Outcome::TimedOut); });
        deadline_.start(kHttpTimeoutMs);
        // The system's proxy for the address is asked for away from the window. The deadline
        // counts it.
        LookUpSystemProxies(this, request_.url(),
                            [this](const QList<QNetworkProxy>& proxies) { Start(proxies); });
    }

    ~NetworkRequest() override {
        // Abandoned (or over): nothing more is reported, and an open connection closes now. A
        // proxy lookup still running ends on its own; its answer finds no request.
        Stop();
    }

private:
    void Start(const QList<QNetworkProxy>& proxies) {
        if (ended_) return;
        manager_.setProxyFactory(new LookedUpProxies(request_.url(), proxies));
        reply_.reset(manager_.get(request_));
        reply_->setReadBufferSize(kHttpMaxBytes + 1);
        // A length announced beyond the bound is not waited for.
        connect(reply_.get(), &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > kHttpMaxBytes)
                End(HttpAnswer::Outcome::TooLarge);
        });
        connect(reply_.get(), &QNetworkReply::readyRead, this, [this] { Take(); });
        connect(reply_.get(), &QNetworkReply::finished, this, [this] { Finish(); });
    }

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
        if (!reply_) return;
        // Aborting reports "finished" at once: no longer to this request.
        reply_->disconnect(this);
        if (!reply_->isFinished()) reply_->abort();
    }

    QNetworkRequest request_;
    QNetworkAccessManager manager_;  // before the reply: its replies go before it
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
