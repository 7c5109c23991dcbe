// The shell's default action (ShellExecute through Qt), whose answer says at once whether a
// program took the target. Windows opens a help file in its own viewer.
#include <QDesktopServices>

#include "platform/DesktopOpener.h"

namespace zelvor::platform {
namespace {

class ShellOpener : public DesktopOpener {
public:
    bool open(const QUrl& target) override { return QDesktopServices::openUrl(target); }
    bool hasChmViewer() override { return true; }
};

}  // namespace

std::unique_ptr<DesktopOpener> MakeDesktopOpener(MessagePresenter&) {
    return std::make_unique<ShellOpener>();
}

}  // namespace zelvor::platform
