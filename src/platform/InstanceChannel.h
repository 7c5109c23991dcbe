#pragma once
// A private line between a second start of the program and the copy that already runs, so
// that "--toggle" can show or hide the running copy and a plain second start can find a copy
// that no tray holds. Only the copy that holds the single-instance guard listens; only the
// same user can connect; only known requests count.
#include <QObject>
#include <QString>

class QLocalServer;

namespace zelvor::platform {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening; false when the channel cannot be opened (the program runs without it).
    bool listen();

    // From a second start: asks the running copy to show or hide itself. False when no copy
    // answered within a short time.
    static bool SendToggle();
    // From a plain second start: tells the running copy that the user looks for it.
    static bool SendShow();

signals:
    void toggleRequested();
    void showRequested();

private:
    void acceptConnection();
    static bool Send(const QByteArray& request);

    QLocalServer* server_ = nullptr;
};

// Where the channel lives: one per user and login session (platform-specific).
QString InstanceChannelName();

}  // namespace zelvor::platform
