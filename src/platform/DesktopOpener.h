#pragma once
// Hands a web address or a file to the desktop's default handler (the shell's default action
// on Windows, the desktop's opener elsewhere), as a double click in a file manager would.
// Main thread only.
#include <QString>
#include <QUrl>

namespace zelvor::platform {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Whether the desktop took the request; the links and the help file do not
    // look at it.
    virtual bool open(const QUrl& target) = 0;
};

// Replaces the opener (nullptr restores the desktop's); returns the previous one. Tests use it
// to read back what would have been opened.
DesktopOpener* SetDesktopOpener(DesktopOpener* opener);

// A web address, given as text.
bool OpenAddress(const QString& address);
// A local file, given by its full path.
bool OpenLocalFile(const QString& path);

}  // namespace zelvor::platform
