"""A RemoteDesktop backend for the real xdg-desktop-portal frontend, on the session bus of
DBUS_SESSION_BUS_ADDRESS, as a desktop's own backend would serve it. It grants a keyboard
("allow") or refuses ("refuse"), and writes every call it gets as one JSON line to the file
named on its command line: {"call": name, ...}. It prints "ready" once it owns its name.

    portal_remote_desktop.py NAME allow|refuse LOG
"""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IMPL = "org.freedesktop.impl.portal.RemoteDesktop"
SESSION = "org.freedesktop.impl.portal.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
PATH = "/org/freedesktop/portal/desktop"
KEYBOARD, POINTER = 1, 2


class Session(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.log = log

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.log({"call": "Session.Close"})
        self.remove_from_connection()

    @dbus.service.signal(SESSION, signature="")
    def Closed(self):
        pass


class RemoteDesktop(dbus.service.Object):
    def __init__(self, bus, mode, path):
        super().__init__(bus, PATH)
        self.bus = bus
        self.mode = mode
        self.path = path
        self.sessions = {}

    def log(self, entry):
        with open(self.path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != IMPL:
            return dbus.Dictionary({}, signature="sv")
        return dbus.Dictionary({"AvailableDeviceTypes": dbus.UInt32(KEYBOARD | POINTER),
                                "version": dbus.UInt32(1)}, signature="sv")

    @dbus.service.method(IMPL, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        self.log({"call": "CreateSession", "session": str(session_handle)})
        self.sessions[str(session_handle)] = Session(self.bus, session_handle, self.log)
        return dbus.UInt32(0), dbus.Dictionary({"session_id": str(session_handle)}, signature="sv")

    @dbus.service.method(IMPL, in_signature="oosa{sv}", out_signature="ua{sv}")
    def SelectDevices(self, handle, session_handle, app_id, options):
        self.log({"call": "SelectDevices", "types": int(options.get("types", 0)),
                  "restore_token": str(options.get("restore_token", ""))})
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(IMPL, in_signature="oossa{sv}", out_signature="ua{sv}")
    def Start(self, handle, session_handle, app_id, parent_window, options):
        self.log({"call": "Start", "mode": self.mode})
        if self.mode != "allow":
            return dbus.UInt32(1), dbus.Dictionary({}, signature="sv")  # the user said no
        return dbus.UInt32(0), dbus.Dictionary({"devices": dbus.UInt32(KEYBOARD),
                                                "restore_token": "granted-keyboard-1"}, signature="sv")

    @dbus.service.method(IMPL, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeysym(self, session_handle, options, keysym, state):
        self.log({"call": "NotifyKeyboardKeysym", "keysym": int(keysym), "state": int(state)})

    @dbus.service.method(IMPL, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeycode(self, session_handle, options, keycode, state):
        self.log({"call": "NotifyKeyboardKeycode", "keycode": int(keycode), "state": int(state)})


def main():
    name, mode, path = sys.argv[1:4]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    backend = RemoteDesktop(bus, mode, path)
    # The name is held for as long as its object lives.
    owned = dbus.service.BusName(name, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del backend, owned


if __name__ == "__main__":
    main()
