#include "platform/ClipboardExit.h"

namespace zelvor::platform {

// Under X11 the clipboard belongs to a running program; a clipboard manager, where the desktop
// has one, takes the text over as soon as it is copied. There is nothing to hand over here.
void KeepClipboardAfterExit() {}

}  // namespace zelvor::platform
