// Which global shortcut this desktop allows: on a Wayland session only the desktop portal can
// give one (an X client there sees only the keys meant for X windows, so a grab would seem to
// work and mostly not); on an X server a grab on the root window; elsewhere none.
#include <xcb/xcb.h>
#include <QGuiApplication>

#include "platform/GlobalShortcut.h"
#include "platform/posix/GlobalShortcutPosix.h"
#include "platform/posix/X11Selection.h"

namespace zelvor::platform {
namespace {

bool WaylandSession() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

GlobalShortcut* Make() {
    if (WaylandSession()) return new PortalGlobalShortcut;
    if (xcb_connection_t* connection = X11Connection()) return new X11GlobalShortcut(connection);
    return new NoGlobalShortcut;
}

}  // namespace

GlobalShortcut& SystemGlobalShortcut() {
    // Never deleted: its grabs end with the X connection, which Qt closes after every object
    // that could still let them go.
    static GlobalShortcut* const shortcut = Make();
    return *shortcut;
}

}  // namespace zelvor::platform
