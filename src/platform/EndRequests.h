#pragma once
// The system's requests that the program end (on Linux: SIGTERM from a logout through the
// service manager, SIGHUP from a closed terminal, SIGINT from Ctrl+C), turned into a signal
// on the main thread, so that the program can end as it does from its own menu.
#include <QObject>

namespace zelvor::platform {

class EndRequests : public QObject {
    Q_OBJECT
public:
    // Takes over the requests for as long as it lives; only one may exist at a time.
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

signals:
    void endRequested();

private:
    struct State;
    State* state_ = nullptr;
};

}  // namespace zelvor::platform
