#pragma once
// The network client's own: how the system's proxies for a download, looked up on a thread of
// Qt's pool, come back to the thread that makes the request. A class with a signal of its own
// needs moc, hence a header.
#include <mutex>
#include <utility>

#include <QList>
#include <QNetworkProxy>
#include <QObject>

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
        // The lookup may have handed its proxies over without them ever being taken, and the
        // lookup's thread may be the one that let the relay go.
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

}  // namespace zelvor::platform
