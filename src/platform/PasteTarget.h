#pragma once
// The window the user was typing in before the panel at the pointer opened, and the paste into
// it: the focus given back, then the desktop's paste keys sent to it, so that what the
// clipboard holds lands where the caret was. Each system does this its own way (posix/ and
// win/); a test hands in a fake that records.
#include <QObject>
#include <QString>
#include <QStringList>

namespace zelvor::platform {

enum class PasteResult {
    // The keys were sent and the window has had its chance to take the clipboard.
    Pasted,
    // No window was remembered, or it has gone since: the code stays on the clipboard.
    NoTarget,
    // The system does not let the program type into that window (one running with higher
    // rights): the code stays on the clipboard.
    Refused,
    // This desktop lets no program type into another's window (a Wayland session whose
    // portal offers no keyboard, or whose user said no): the code stays on the clipboard.
    Unavailable,
};

class PasteTarget : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Remembers the window that has the keyboard focus now (and its class, which tells a
    // terminal); called just before the panel opens over it.
    virtual void remember() = 0;
    // The class of the remembered window as the system names it ("" when none).
    virtual QString targetClass() const = 0;
    // Gives the focus back to the remembered window; nothing is typed.
    virtual void giveFocusBack() = 0;
    // Gives the focus back and sends the paste keys: Shift+Insert to a window whose class is
    // one of `terminalClasses` (any letter case), else Ctrl+V. `pasted` comes once, later.
    virtual void paste(const QStringList& terminalClasses) = 0;

signals:
    // The paste is over: the window has taken the clipboard's content, or had the time to.
    void pasted(PasteResult result);
};

// The system's own; it lives as long as the process. Call it once the application object
// exists.
PasteTarget& SystemPasteTarget();

// Whether `windowClass` (one name, or several separated by blanks or commas as a window may
// carry) is among `terminalClasses`, in any letter case.
bool IsTerminalClass(const QString& windowClass, const QStringList& terminalClasses);

}  // namespace zelvor::platform
