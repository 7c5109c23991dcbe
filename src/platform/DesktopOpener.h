#pragma once
// Hands a web address or a file to the desktop's default handler (the shell's default action
// on Windows, the desktop's opener elsewhere), as a double click in a file manager would.
// What the desktop cannot open is said in an error box that names it. Main thread only.
#include <memory>

#include <QString>
#include <QUrl>

class QWidget;

namespace zelvor::platform {

class MessagePresenter;

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop refused at once. An opener that learns of a failure only later
    // (a helper program that ends with an error) reports it through ReportOpenFailure, to the
    // presenter it was made with.
    virtual bool open(const QUrl& target) = 0;
    // Whether the desktop has a program for compiled HTML help (".chm") files.
    virtual bool hasChmViewer() { return true; }
};

// The desktop's own opener, each platform its own; a failure learnt of later is said through
// `messages`, which outlives the opener.
std::unique_ptr<DesktopOpener> MakeDesktopOpener(MessagePresenter& messages);
// The one the program uses, saying late failures through the system's dialogs.
DesktopOpener& SystemDesktopOpener(MessagePresenter& messages);

// A web address, given as text, through `opener`; false (after the error box, shown through
// `messages`) when it could not be opened.
bool OpenAddress(DesktopOpener& opener, MessagePresenter& messages, const QString& address);
// A local file or folder, given by its full path; the same.
bool OpenLocalFile(DesktopOpener& opener, MessagePresenter& messages, const QString& path);

// The error box for a target that could not be opened (`reason` may be empty).
void ReportOpenFailure(MessagePresenter& messages, const QUrl& target,
                       const QString& reason = QString());

}  // namespace zelvor::platform
