#pragma once
// One HTTP GET, as the update check needs it: through the system's proxy configuration, with
// the platform's defaults for caching and redirects, bounded in time and size. The HTTP
// status is not looked at: an error page is an answer like any other.
//
// Thread-safe: HttpGet blocks the calling thread (the update worker) until the answer is in,
// using a network access manager of that thread's own.
#include <QByteArray>
#include <QString>

namespace zelvor::platform {

// A whole answer is never longer: the update descriptor is one short line and a server's error
// page a few kilobytes, so anything longer is not worth reading, and a server that sends
// megabytes can neither fill the memory nor, once stored, the disk.
inline constexpr qint64 kHttpMaxBytes = 64 * 1024;
// The whole exchange (name lookup, proxy, connection, body) ends within this time: on a
// working link the descriptor arrives in well under a second, and a server that never ends
// its answer must not keep the worker alive.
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

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Thread-safe; called on the worker thread.
    virtual HttpAnswer get(const QString& address, const QString& agent) = 0;
};

// The network itself.
HttpClient& SystemHttpClient();

// Replaces the client (nullptr restores the network); returns the previous one. Set it before
// a worker starts and restore it after the worker has ended.
HttpClient* SetHttpClient(HttpClient* client);
HttpClient& CurrentHttpClient();

// GET `address` with the agent name `agent`. Thread-safe.
HttpAnswer HttpGet(const QString& address, const QString& agent);

}  // namespace zelvor::platform
