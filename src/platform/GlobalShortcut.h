#pragma once
// One key combination that reaches the program whatever window has the focus: grabbed on the
// X server's root window, registered with Windows, or bound through the desktop portal's
// GlobalShortcuts on a Wayland session. Which of them the system's own one uses is decided
// where it is made (posix/, win/).
#include <QKeySequence>
#include <QObject>
#include <QString>

namespace zelvor::platform {

class GlobalShortcut : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Off,          // nothing asked for
        Waiting,      // asked for; the desktop has not answered yet
        Active,       // registered: activated() comes when it is pressed
        Taken,        // another program holds the combination
        Refused,      // the desktop answered no, or cannot register this combination
        Unsupported,  // this desktop gives programs no way to register one
    };

    using QObject::QObject;

    // Registers `keys` (its first combination) in place of whatever was registered before; an
    // empty sequence only lets the old one go. The outcome comes with statusChanged(), at once
    // or, where the desktop answers later, once it has answered.
    virtual void Register(const QKeySequence& keys) = 0;

    Status status() const { return status_; }
    // What the desktop said about a refusal, in its own words ("" when it said nothing).
    const QString& detail() const { return detail_; }
    // The combination as the desktop shows it once it is active ("" when it does not say).
    const QString& shownAs() const { return shownAs_; }

signals:
    // The combination was pressed (once per press, not per repeat).
    void activated();
    void statusChanged();

protected:
    void SetStatus(Status status, const QString& detail = {}, const QString& shownAs = {});

private:
    Status status_ = Status::Off;
    QString detail_;
    QString shownAs_;
};

// Where the desktop offers no way to register one: every combination asked for is Unsupported.
class NoGlobalShortcut final : public GlobalShortcut {
public:
    using GlobalShortcut::GlobalShortcut;
    void Register(const QKeySequence& keys) override;
};

// The desktop's own; it lives as long as the process. Call it once the application object
// exists.
GlobalShortcut& SystemGlobalShortcut();

}  // namespace zelvor::platform
