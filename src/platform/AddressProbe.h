#pragma once
// Whether a file is there at its web address, asked of its server without fetching it: a HEAD
// request, or a GET of its first byte where the server refuses HEAD (405, 501). Through the
// system's proxy configuration, following redirects as the platform does, bounded in time.
//
// Asynchronous, on the main thread, as the update check's download: Qt's network stack does the
// socket work away from it and the proxy lookup runs on a thread of Qt's pool, so nothing here
// holds up the window.
#include <memory>

#include <QMetaType>
#include <QObject>
#include <QString>

namespace zelvor::platform {

// One address's question ends within this time, the proxy lookup and the connection counted.
inline constexpr int kProbeTimeoutMs = 5000;

struct ProbeAnswer {
    enum class Outcome {
        Found,     // a 2xx answer
        Missing,   // any other HTTP status (in `status`)
        Failed,    // no HTTP answer: no connection, a dropped one, a bad address
        TimedOut,  // no answer within the time
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;  // the HTTP status, when one came
};

// One question under way, owned by whoever asked. It reports once, through `finished`, always
// from the event loop; destroying it before then closes its connection and reports nothing.
class ProbeRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void finished(const zelvor::platform::ProbeAnswer& answer);
};

class AddressProber {
public:
    virtual ~AddressProber() = default;
    // Main thread: asks whether `address` (http or https) is there.
    virtual std::unique_ptr<ProbeRequest> probe(const QString& address) = 0;
};

// The network itself, each question bounded by `timeoutMs`.
std::unique_ptr<AddressProber> MakeNetworkAddressProber(int timeoutMs = kProbeTimeoutMs);
// The network, for the whole run.
AddressProber& SystemAddressProber();

}  // namespace zelvor::platform

Q_DECLARE_METATYPE(zelvor::platform::ProbeAnswer)
