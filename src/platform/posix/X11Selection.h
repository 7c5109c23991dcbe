#pragma once
// The program's X11 connection and the selections other clients announce themselves by.
#include <xcb/xcb.h>

namespace zelvor::platform {

// The application's X11 connection; nullptr when it runs on another platform or the
// connection has broken.
xcb_connection_t* X11Connection();

// Whether some client owns the selection `name` (a tray manager, a clipboard manager, ...).
bool SelectionOwned(xcb_connection_t* connection, const char* name);

}  // namespace zelvor::platform
