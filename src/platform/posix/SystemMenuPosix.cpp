// On X11 and Wayland the window manager (or the compositor) owns the caption's menu; no
// protocol lets a program add to it.
#include "platform/SystemMenu.h"

namespace zelvor::platform {

bool AddSystemMenuCommand(QWidget*, const QString&, std::function<void()>) { return false; }

}  // namespace zelvor::platform
