/*
 * Turns a web address or a local path into a QUrl and passes it to the current opener.
 */
#include "platform/DesktopOpener.h"

#include <QDesktopServices>

namespace zelvor::platform {
namespace {

class SystemOpener : public DesktopOpener {
public:
    bool open(const QUrl& target) override { return QDesktopServices::openUrl(target); }
};

SystemOpener g_system;
DesktopOpener* g_opener = &g_system;

}  // namespace

DesktopOpener* SetDesktopOpener(DesktopOpener* opener) {
    DesktopOpener* previous = g_opener;
    g_opener = opener ? opener : &g_system;
    return previous;
}

bool OpenAddress(const QString& address) { return g_opener->open(QUrl(address, QUrl::StrictMode)); }

// `fromLocalFile` keeps characters such as "#" in a file name as part of the path, not as URL
// syntax.
bool OpenLocalFile(const QString& path) { return g_opener->open(QUrl::fromLocalFile(path)); }

}  // namespace zelvor::platform
