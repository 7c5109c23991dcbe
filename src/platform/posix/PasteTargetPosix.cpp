#include <cstdlib>

#include "platform/posix/PasteTargetPosix.h"

namespace zelvor::platform {

PasteTarget& SystemPasteTarget() {
    // On a Wayland session an X11 client's keys reach only the other X11 clients, and the
    // window the user was in is most likely none of them: there the portal types.
    static const std::unique_ptr<PasteTarget> target = [] {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return wayland && *wayland ? MakePortalPasteTarget() : MakeX11PasteTarget();
    }();
    return *target;
}

}  // namespace zelvor::platform
