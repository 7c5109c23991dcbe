#pragma once
// Ending the program once a handler has asked for it. The window only asks (and returns); the
// program's entry ends the process when its event loop has returned. In between no event,
// timer or queued call reaches any object of the main thread, so nothing the user could see
// happens after the message or the write that came before the request. A modal dialog that
// was open returns to the code that opened it; that code is told the program ends (the
// update check's question is the one that could be open then) and does nothing more.
#include <QObject>

namespace zelvor::app {

class EndAtOnce final : public QObject {
    Q_OBJECT
public:
    ~EndAtOnce() override;

    // Holds back every further event of the main thread and makes its event loops return
    // (also one that a handler would start from now on). A second request changes nothing.
    void request();
    bool requested() const { return requested_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool requested_ = false;
};

}  // namespace zelvor::app
