#pragma once
// One HTTP GET, as the update check needs it: through the system's proxy configuration, with
// the platform's defaults for caching and redirects, bounded in time and size. The HTTP
// status is not looked at: an error page is an answer like any other.
//
// Asynchronous, on the main thread: a request is started, the window's event loop goes on, and
// the answer arrives later as a signal. Qt's network stack does the socket work away from the
// main thread, and the system's proxy for the address is looked up on a thread of Qt's pool;
// nothing here blocks the caller or waits for another thread. Only a redirect to another
// address has that address's proxy looked up where the network stack asks, on the main thread.
#include <memory>

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace zelvor::platform {

// A whole answer is never longer: the update descriptor is one short line and a server's error
// page a few kilobytes, so anything longer is not worth reading, and a server that sends
// megabytes can neither fill the memory nor, once stored, the disk.
inline constexpr qint64 kHttpMaxBytes = 64 * 1024;
// The whole exchange (name lookup, proxy, connection, body) ends within this time: on a
// working link the descriptor arrives in well under a second, and a server that never ends
// its answer must not keep a check open.
inline constexpr int kHttpTimeoutMs = 10000;

struct HttpAnswer {
    enum class Outcome {
        Complete,  // the server's whole answer, whatever its status
        Failed,    // no answer, or one cut short by the network
        TooLarge,  // longer than kHttpMaxBytes; reading stopped there
        TimedOut,  // not complete within kHttpTimeoutMs
    };
    Outcome outcome = Outcome::Failed;
    QByteArray body;  // only for Complete
};

// One GET under way, owned by whoever started it. It reports once, through `finished`, always
// from the event loop (never from within HttpClient::get). Destroying it before then abandons
// the exchange at once (the connection is closed) and nothing is reported. Do not destroy it
// inside a slot connected to `finished`: let it go with deleteLater(), or later.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void finished(const zelvor::platform::HttpAnswer& answer);
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Main thread: starts a GET of `address` with the agent name `agent`.
    virtual std::unique_ptr<HttpRequest> get(const QString& address, const QString& agent) = 0;
};

// The network itself.
HttpClient& SystemHttpClient();

}  // namespace zelvor::platform

Q_DECLARE_METATYPE(zelvor::platform::HttpAnswer)
