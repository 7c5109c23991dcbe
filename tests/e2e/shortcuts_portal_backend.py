"""A GlobalShortcuts backend of the tests' own (org.freedesktop.impl.portal.GlobalShortcuts), as
a desktop offers it to the xdg-desktop-portal frontend, on the session bus of
DBUS_SESSION_BUS_ADDRESS under the name given as the first argument.

It prints "ready" once it owns its name, then a line for what the frontend hands over:
  session <session handle> <app id>
  bound <session handle> <id>=<preferred trigger> ...
  closed <session handle>
and takes commands on its standard input, one a line:
  activate <id>   the shortcut <id> of the last bound session pressed and let go
  refuse          the next BindShortcuts answered "cancelled" (response 1)
  hold            the next BindShortcuts left unanswered, as while the desktop asks its user
  release         the held BindShortcuts answered now
  close           the last bound session ended by the desktop (its Closed signal)
"""

import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IMPL = "org.freedesktop.impl.portal.GlobalShortcuts"
SESSION = "org.freedesktop.impl.portal.Session"
PATH = "/org/freedesktop/portal/desktop"


def say(*words):
    print(*words, flush=True)


class Session(dbus.service.Object):
    def __init__(self, bus, path, closed):
        super().__init__(bus, path)
        self.path = path
        self.closed = closed

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.closed(self)

    @dbus.service.signal(SESSION, signature="")
    def Closed(self):
        pass


class Backend(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.bus = bus
        self.sessions = {}
        self.bound = None  # the session last bound
        self.refuse_next = False
        self.hold_next = False
        self.held = None  # the answer of a held BindShortcuts

    def close(self, session):
        self.sessions.pop(session.path, None)
        session.remove_from_connection()
        if self.bound == session.path:
            self.bound = None
        say("closed", session.path)

    @dbus.service.method(IMPL, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        self.sessions[str(session_handle)] = Session(self.bus, str(session_handle), self.close)
        say("session", session_handle, app_id or "-")
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(IMPL, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}",
                         async_callbacks=("reply", "error"))
    def BindShortcuts(self, handle, session_handle, shortcuts, parent_window, options, reply, error):
        say("bound", session_handle,
            *[f"{name}={values.get('preferred_trigger', '')}" for name, values in shortcuts])
        if self.hold_next:
            self.hold_next = False
            self.held = lambda: reply(*self.bind(session_handle, shortcuts))
            return
        reply(*self.bind(session_handle, shortcuts))

    def bind(self, session_handle, shortcuts):
        if self.refuse_next:
            self.refuse_next = False
            return dbus.UInt32(1), dbus.Dictionary({}, signature="sv")
        self.bound = str(session_handle)
        given = [dbus.Struct((name, dbus.Dictionary(
            {"description": values.get("description", ""),
             "trigger_description": values.get("preferred_trigger", "")}, signature="sv")))
            for name, values in shortcuts]
        return dbus.UInt32(0), dbus.Dictionary(
            {"shortcuts": dbus.Array(given, signature="(sa{sv})")}, signature="sv")

    @dbus.service.method(IMPL, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session_handle):
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.signal(IMPL, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IMPL, signature="osta{sv}")
    def Deactivated(self, session_handle, shortcut_id, timestamp, options):
        pass

    def command(self, line):
        words = line.split()
        if words[:1] == ["activate"] and self.bound:
            now = dbus.UInt64(int(time.monotonic() * 1000))
            self.Activated(dbus.ObjectPath(self.bound), words[1], now, dbus.Dictionary({}, signature="sv"))
            self.Deactivated(dbus.ObjectPath(self.bound), words[1], now, dbus.Dictionary({}, signature="sv"))
        elif words == ["refuse"]:
            self.refuse_next = True
        elif words == ["hold"]:
            self.hold_next = True
        elif words == ["release"] and self.held:
            self.held()
            self.held = None
        elif words == ["close"] and self.bound:
            session = self.sessions[self.bound]
            session.Closed()
            self.close(session)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    backend = Backend(bus)
    name = dbus.service.BusName(sys.argv[1], bus, do_not_queue=True)
    loop = GLib.MainLoop()

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        backend.command(line)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    say("ready")
    loop.run()
    del name


if __name__ == "__main__":
    main()
