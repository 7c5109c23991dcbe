#pragma once
// The network client's own: how the system's proxies for a download, looked up on a thread of
// Qt's pool, come back to the thread that makes the request. A class with a signal of its own
// needs moc, hence a header.
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include <QList>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace zelvor::platform {

// Carries the proxies a lookup on the pool found back to the thread the relay lives on. They go
// through a slot under a lock of the standard library, and the queued signal that tells the
// relay's thread to take them carries nothing: what one thread hands to the other is ordered by
// a lock that a race detector such as ThreadSanitizer sees, not only by Qt's event queue, whose
// own locks it cannot see in a Qt that was not built for it.
class ProxyRelay : public QObject {
    Q_OBJECT
public:
    ~ProxyRelay() override {
        // The lookup's thread may still be inside Hand(), past its signal: the lock orders its
        // last touch of the relay before the relay goes.
        const std::lock_guard lock(mutex_);
        proxies_.clear();
    }

    // Any thread, once: leaves the proxies and tells the relay's thread. It tells it under the
    // lock too, since the relay may go as soon as it has been told: the lock its destructor takes
    // then comes after everything this thread did with it.
    void Hand(QList<QNetworkProxy> proxies) {
        const std::lock_guard lock(mutex_);
        proxies_ = std::move(proxies);
        emit handed();
    }

    // The relay's thread, once told.
    QList<QNetworkProxy> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(proxies_, {});
    }

signals:
    void handed();

private:
    std::mutex mutex_;
    QList<QNetworkProxy> proxies_;
};

// The proxies the system gave for the request's address, for the one manager that makes it,
// without touching the application-wide proxy.
class LookedUpProxies : public QNetworkProxyFactory {
public:
    LookedUpProxies(QUrl address, QList<QNetworkProxy> proxies)
        : address_(std::move(address)), proxies_(std::move(proxies)) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        if (query.url() == address_) return proxies_;
        // Only a redirect leads elsewhere, and the system may give that address another proxy
        // (no_proxy, a PAC script). It is asked here, on the main thread, as every address was
        // before the lookup moved to the pool: the new address is only known inside the
        // manager's own call, a redirect is rare, and a wait once then beats going through the
        // wrong proxy.
        return systemProxyForQuery(query);
    }

private:
    const QUrl address_;
    const QList<QNetworkProxy> proxies_;
};

// The lookups handed to Qt's pool wait here, under a lock of the standard library: each task
// the pool runs takes one and captures nothing, so that what one thread hands to the other is
// ordered by a lock a race detector sees, as the way back through the relay is.
struct ProxyLookups {
    std::mutex mutex;
    std::deque<std::pair<ProxyRelay*, QUrl>> waiting;

    static ProxyLookups& Queue() {
        static ProxyLookups queue;
        return queue;
    }
};

// Asks the system for the proxies of `url` away from the calling thread: with automatic
// discovery (WPAD, a PAC script) the answer can take seconds. `then` runs with them on the
// calling thread, from its event loop, unless `requester` is gone by then. The answer comes back
// through a relay that lives on the calling thread; only that thread looks at whether the
// requester still is, and only that thread lets the relay go, once it has taken the answer. (Let
// go from the lookup's thread, the relay could be deleted before its queued signal came in: a
// pass of the event loop that only deletes what was let go, as QTest's waits make, runs ahead of
// the queued calls, and the answer was lost.)
inline void LookUpSystemProxies(QObject* requester, const QUrl& url,
                                std::function<void(const QList<QNetworkProxy>&)> then) {
    auto* relay = new ProxyRelay;
    QObject::connect(
        relay, &ProxyRelay::handed, relay,
        [relay, asker = QPointer<QObject>(requester), then = std::move(then)] {
            const QList<QNetworkProxy> proxies = relay->Take();
            relay->deleteLater();
            if (asker) then(proxies);
        },
        Qt::QueuedConnection);
    {
        const std::lock_guard lock(ProxyLookups::Queue().mutex);
        ProxyLookups::Queue().waiting.emplace_back(relay, url);
    }
    QThreadPool::globalInstance()->start([] {
        std::pair<ProxyRelay*, QUrl> lookup;
        {
            ProxyLookups& queue = ProxyLookups::Queue();
            const std::lock_guard lock(queue.mutex);
            if (queue.waiting.empty()) return;
            lookup = std::move(queue.waiting.front());
            queue.waiting.pop_front();
        }
        lookup.first->Hand(
            QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(lookup.second)));
    });
}

}  // namespace zelvor::platform
