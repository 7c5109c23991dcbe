#include "platform/AddressProbe.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/ProxyRelay.h"

namespace zelvor::platform {
namespace {

// A server that does not know HEAD says so with one of these; it is then asked for a byte.
bool RefusesHead(int status) { return status == 405 || status == 501; }

// A server's proxies are looked up once for all the questions asked of it at the time.
QString ServerOf(const QUrl& url) {
    return url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char(':') +
           QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

// What the questions of one check share: one network client (a manager has a thread of its
// own, connections and a proxy factory) and, per server, one lookup of the system's proxies,
// which may take seconds (WPAD, a PAC script) on a thread of Qt's pool. Main thread only.
class ProbeShared {
public:
    ProbeShared() { manager_.setProxyFactory(new Factory(*this)); }

    QNetworkAccessManager& Manager() { return manager_; }

    // Runs `then` from the event loop once the proxies of `url`'s server are known (at once
    // when they are), unless `asker` is gone by then.
    void WhenProxiesKnown(QObject* asker, const QUrl& url, std::function<void()> then) {
        const QString server = ServerOf(url);
        Server& known = servers_[server];
        if (known.looked) {
            QMetaObject::invokeMethod(asker, std::move(then), Qt::QueuedConnection);
            return;
        }
        known.waiting.push_back({QPointer<QObject>(asker), std::move(then)});
        if (known.waiting.size() > 1) return;  // its lookup is under way
        // The manager asks: a question given up meanwhile leaves the lookup to the others.
        LookUpSystemProxies(&manager_, url, [this, server](const QList<QNetworkProxy>& proxies) {
            Server& looked = servers_[server];
            looked.looked = true;
            looked.proxies = proxies;
            for (auto& [asker, then] : std::exchange(looked.waiting, {})) {
                if (asker) then();
            }
        });
    }

private:
    struct Server {
        bool looked = false;
        QList<QNetworkProxy> proxies;
        std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    };

    // The proxies looked up for the request's server, for this manager alone, without
    // touching the application-wide proxy.
    class Factory : public QNetworkProxyFactory {
    public:
        explicit Factory(ProbeShared& shared) : shared_(shared) {}
        QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
            const auto it = shared_.servers_.find(ServerOf(query.url()));
            if (it != shared_.servers_.end() && it->second.looked) return it->second.proxies;
            // Only a redirect leads to a server not looked up; it is asked here, on the main
            // thread, as the download's redirects are: a redirect is rare, and a wait once
            // then beats going through the wrong proxy.
            return systemProxyForQuery(query);
        }

    private:
        ProbeShared& shared_;
    };

    std::map<QString, Server> servers_;
    QNetworkAccessManager manager_;
};

// One address: HEAD, and where that is refused a GET of the first byte, through the client
// its check shares.
class NetworkProbe final : public ProbeRequest {
public:
    NetworkProbe(const QString& address, int timeoutMs, std::shared_ptr<ProbeShared> shared)
        : request_{QUrl(address)}, shared_(std::move(shared)) {
        // The agent name is the executable's file name, as the update check's.
        request_.setHeader(QNetworkRequest::UserAgentHeader,
                           QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] {
            End({ProbeAnswer::Outcome::TimedOut, 0});
        });
        deadline_.start(timeoutMs);
        shared_->WhenProxiesKnown(this, request_.url(), [this] {
            Ask(shared_->Manager().head(request_), /*head=*/true);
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
            Ask(shared_->Manager().get(firstByte), /*head=*/false);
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
    std::shared_ptr<ProbeShared> shared_;  // before the reply: the manager's replies go first
    std::unique_ptr<QNetworkReply> reply_;
    QTimer deadline_;
    bool ended_ = false;
};

// The questions alive at one time share one client: a check keeps one open from its first
// question to its last (the next is asked before the one answered goes), so a check has one,
// and the next check looks the proxies up afresh.
class NetworkProber : public AddressProber {
public:
    explicit NetworkProber(int timeoutMs) : timeoutMs_(timeoutMs) {}
    std::unique_ptr<ProbeRequest> probe(const QString& address) override {
        std::shared_ptr<ProbeShared> shared = shared_.lock();
        if (!shared) {
            shared = std::make_shared<ProbeShared>();
            shared_ = shared;
        }
        return std::make_unique<NetworkProbe>(address, timeoutMs_, std::move(shared));
    }

private:
    int timeoutMs_;
    std::weak_ptr<ProbeShared> shared_;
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
