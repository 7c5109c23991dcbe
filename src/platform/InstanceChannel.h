#pragma once
// A private line between a second start of the program and the copy that already runs, so
// that "--toggle" can show or hide the running copy, a plain second start can find a copy
// that no tray holds, "--quit" can end it, and "--import" hands a smiley pack to it (with
// "--address", the copy imports it and answers what it did, which the second start prints).
// Only the copy that holds the single-instance guard listens; only the same user can connect;
// only known requests count. Nobody can wear it out: it holds only a few connections at a time,
// gives each a short time for its line, and opens itself again when it is closed or its socket
// file goes.
#include <deque>
#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace zelvor::platform {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // At most this many connections are open at once; a new one makes the oldest go (every
    // open connection is one that has not yet sent its whole line).
    static constexpr int kMaxConnections = 16;
    // A connection that has not sent its whole line within this time is closed.
    static constexpr int kLineTimeMs = 3000;
    // How often the channel makes sure it still listens and its socket file is still there.
    static constexpr int kCheckMs = 1000;
    // How long a second start waits for a copy that is still starting to listen.
    static constexpr int kStartWaitMs = 5000;
    // A request line is at most this long (an import's path and address, encoded).
    static constexpr int kMaxLineBytes = 16384;
    // At most this many imports wait for their answer at once; more are turned away.
    static constexpr int kMaxWaitingImports = 4;
    // How long a second start waits for the running copy to answer an import.
    static constexpr int kImportAnswerMs = 300000;

    // The running copy's answer to an import: whether the category stands, and what was done.
    struct ImportAnswer {
        bool ok = false;
        QString report;
    };
    using AnswerImport = std::function<void(const ImportAnswer& answer)>;

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening; false when the channel cannot be opened now (it keeps trying, unless
    // there is no safe place for it at all).
    bool listen();
    bool isListening() const;
    int openConnections() const { return static_cast<int>(connections_.size()); }

    // From a second start: asks the running copy to show or hide itself, waiting up to
    // `waitMs` for it to listen. False when no copy took the request.
    static bool SendToggle(int waitMs = kStartWaitMs);
    // From a plain second start: tells the running copy that the user looks for it.
    static bool SendShow(int waitMs = kStartWaitMs);
    // From "--import PATH": asks the running copy to open its import window for `path`.
    static bool SendImport(const QString& path, int waitMs = kStartWaitMs);
    // From "--import PATH --address URL": asks the running copy to import the pack and waits
    // for its answer; none when no copy took the request or none answered in time.
    static std::optional<ImportAnswer> SendImportAndWait(const QString& path,
                                                         const QString& address,
                                                         int waitMs = kStartWaitMs,
                                                         int answerMs = kImportAnswerMs);
    // From "--quit": asks the running copy to end.
    static bool SendQuit(int waitMs = kStartWaitMs);
    // From "--show": asks the running copy to show its window, wherever it is now.
    static bool SendShowWindow(int waitMs = kStartWaitMs);
    // From "--popup": asks the running copy for its panel at the pointer.
    static bool SendPopup(int waitMs = kStartWaitMs);

signals:
    void toggleRequested();
    void showRequested();
    void importRequested(const QString& path);
    // `answer` must be called once (from the main thread), whenever the import ends; it does
    // nothing once the second start has gone.
    void importAndAnswerRequested(const QString& path, const QString& address,
                                  const AnswerImport& answer);
    void quitRequested();
    void showWindowRequested();
    void popupRequested();

private:
    bool open();
    void acceptConnection();
    void take(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    void takeLine(QLocalSocket* socket, const QByteArray& line);
    void checkStillOpen();
    // One request line to the running copy, waiting up to `waitMs` for it to listen.
    static bool Send(const QByteArray& request, int waitMs);

    QLocalServer* server_ = nullptr;
    QTimer* check_ = nullptr;
    std::deque<QPointer<QLocalSocket>> connections_;  // oldest first
    int waitingImports_ = 0;  // connections that wait for an import's answer
};

// Where the channel lives: one per user and login session (platform-specific); "" when there
// is no safe place for it.
QString InstanceChannelName();
// Whether the channel's socket file (where it has one) is still in place.
bool ChannelEndpointPresent(const QString& fullName);
// From a second start, connected to the running copy through `socket` (its descriptor): lets
// that copy bring its own window to the front, as the user's start could (Windows lets only
// the program in front, or one it allows, take the foreground; elsewhere nothing is needed).
void LetServerComeForward(qintptr socket);

}  // namespace zelvor::platform
