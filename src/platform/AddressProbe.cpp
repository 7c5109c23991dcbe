#include "platform/AddressProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/ProxyRelay.h"

namespace zelvor::platform {
namespace {

// A server that does not know HEAD says so with one of these; it is then asked for a byte.
bool RefusesHead(int status) { return status == 405 || status == 501; }

// One address: HEAD, and where that is refused a GET of the first byte, through a manager of
// its own, which goes with it.
class NetworkProbe final : public ProbeRequest {
public:
    NetworkProbe(const QString& address, int timeoutMs) : request_{QUrl(address)} {
        // The agent name is the executable's file name, as the update check's.
        request_.setHeader(QNetworkRequest::UserAgentHeader,
                           QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] {
            End({ProbeAnswer::Outcome::TimedOut, 0});
        });
        deadline_.start(timeoutMs);
        LookUpSystemProxies(this, request_.url(), [this](const QList<QNetworkProxy>& proxies) {
            manager_.setProxyFactory(new LookedUpProxies(request_.url(), proxies));
            Ask(manager_.head(request_), /*head=*/true);
        });
    }

    ~NetworkProbe() override { Stop(); }

private:
    void Ask(QNetworkReply* reply, bool head) {
        if (ended_) {
            delete reply;
            return;
        }
        Stop();
        reply_.reset(reply);
        // The status is all that is wanted: it is taken as soon as the headers are in, and
        // nothing of a body is read.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, head] { Headers(head); });
        connect(reply, &QNetworkReply::finished, this, [this, head] { Headers(head); });
    }

    void Headers(bool head) {
        if (ended_ || !reply_) return;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            // Headers of a redirect that is followed come first without a final status; a
            // reply that ends without any is a failure of the network.
            if (reply_->isFinished()) End({ProbeAnswer::Outcome::Failed, 0});
            return;
        }
        const int code = status.toInt();
        if (code >= 300 && code < 400 && !reply_->isFinished()) return;  // being followed
        if (head && RefusesHead(code)) {
            QNetworkRequest firstByte = request_;
            firstByte.setRawHeader("Range", "bytes=0-0");
            Ask(manager_.get(firstByte), /*head=*/false);
            return;
        }
        End({code >= 200 && code < 300 ? ProbeAnswer::Outcome::Found
                                       : ProbeAnswer::Outcome::Missing,
             code});
    }

    // Stops the exchange and reports from the event loop.
    void End(ProbeAnswer answer) {
        if (ended_) return;
        ended_ = true;
        deadline_.stop();
        Stop();
        QMetaObject::invokeMethod(
            this, [this, answer] { emit finished(answer); }, Qt::QueuedConnection);
    }

    void Stop() {
        if (!reply_) return;
        reply_->disconnect(this);
        // Let go from the event loop, not inside the reply's own signal, where Qt is still at
        // work on it: a reply deleted before it finished closes its connection.
        reply_.release()->deleteLater();
    }

    QNetworkRequest request_;
    QNetworkAccessManager manager_;  // before the reply: its replies go before it
    std::unique_ptr<QNetworkReply> reply_;
    QTimer deadline_;
    bool ended_ = false;
};

class NetworkProber : public AddressProber {
public:
    explicit NetworkProber(int timeoutMs) : timeoutMs_(timeoutMs) {}
    std::unique_ptr<ProbeRequest> probe(const QString& address) override {
        return std::make_unique<NetworkProbe>(address, timeoutMs_);
    }

private:
    int timeoutMs_;
};

}  // namespace

std::unique_ptr<AddressProber> MakeNetworkAddressProber(int timeoutMs) {
    return std::make_unique<NetworkProber>(timeoutMs);
}

AddressProber& SystemAddressProber() {
    static NetworkProber prober(kProbeTimeoutMs);
    return prober;
}

}  // namespace zelvor::platform
