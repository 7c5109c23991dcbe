#pragma once
// The ways of pasting into another program's window on a POSIX desktop.
#include <memory>

#include "platform/PasteTarget.h"

namespace zelvor::platform {

// X11: the focus given back and the keys sent through XTest.
std::unique_ptr<PasteTarget> MakeX11PasteTarget();
// A Wayland session: the keys sent through the desktop portal's remote keyboard, where the
// desktop offers one and the user allows it.
std::unique_ptr<PasteTarget> MakePortalPasteTarget();

}  // namespace zelvor::platform
