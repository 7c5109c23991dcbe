"""A desktop whose tray speaks the StatusNotifierItem protocol (openbox and a watcher of the
tests' own on a private session bus, as KDE Plasma, GNOME's AppIndicator extension or waybar
offer it): the program's item registers with its icon, tooltip and menu, Activate toggles the
window, the menu's "Закрыть" ends the program, and a watcher that comes after a "/startup"
start still gets the item."""

import time
import unittest

import dbus

import harness
from harness import hold_for, wait_until

ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


def shown_label(label):
    """A D-Bus menu label as a host draws it: "_" marks the next character as the mnemonic and
    is not drawn, "__" is drawn as one "_"."""
    shown, i = "", 0
    while i < len(label):
        if label[i] == "_" and i + 1 < len(label):
            i += 1
        shown += label[i]
        i += 1
    return shown


class Item:
    """The program's StatusNotifier item, as a panel sees it."""

    def __init__(self, desktop, name):
        self.bus = dbus.bus.BusConnection(desktop.bus_address)
        self.object = self.bus.get_object(name, "/StatusNotifierItem")
        self.name = name

    def properties(self):
        return self.object.GetAll(ITEM, dbus_interface="org.freedesktop.DBus.Properties")

    def activate(self):
        self.object.Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)

    def menu_items(self):
        """The menu's entries as {label: id}, read as a panel reads them before showing it."""
        menu = self.bus.get_object(self.name, self.properties()["Menu"])
        _, (_, _, children) = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                                             dbus_interface=MENU)
        return {str(props.get("label", "")): int(entry_id) for entry_id, props, _ in children}

    def submenu_labels(self, label):
        """The labels of submenu `label` as a panel shows them: asked to fill itself first
        (AboutToShow), then read, each with the D-Bus menu's mnemonic rule applied ("_x" shows as
        "x", "__" as "_")."""
        menu = self.bus.get_object(self.name, self.properties()["Menu"])
        parent = dbus.Int32(self.menu_items()[label])
        menu.AboutToShow(parent, dbus_interface=MENU)
        _, (_, _, children) = menu.GetLayout(parent, dbus.Int32(-1), dbus.Array([], signature="s"),
                                             dbus_interface=MENU)
        return [shown_label(str(props.get("label", ""))) for _, props, _ in children]

    def choose(self, label):
        menu = self.bus.get_object(self.name, self.properties()["Menu"])
        menu.Event(dbus.Int32(self.menu_items()[label]), "clicked", dbus.Int32(0, variant_level=1),
                   dbus.UInt32(0), dbus_interface=MENU)


class StatusNotifierTest(harness.DesktopTestCase):
    @classmethod
    def make_desktop(cls, home):
        return harness.Desktop(home, tray="sni")

    def setUp(self):
        super().setUp()
        line, self.names = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    def test_item_has_icon_and_menu_activate_toggles_and_close_ends(self):
        program = self.start_program()
        self.wait_main_window()
        item = Item(self.desktop, self.desktop.registered_item(program.pid))
        properties = item.properties()
        width, height, pixels = max(properties["IconPixmap"], key=lambda pixmap: pixmap[0])
        self.assertGreaterEqual(width, 16)
        self.assertEqual(len(pixels), width * height * 4)
        self.assertEqual(str(properties["ToolTip"][2]), "Zelvor")
        self.assertIn("Закрыть", item.menu_items())

        for _ in range(2):
            item.activate()
            self.wait_hidden()
            item.activate()
            self.wait_main_window(timeout=10)

        item.choose("Закрыть")
        self.assertEqual(self.wait_exit(program), 0)

    def test_after_a_startup_start_the_first_activate_shows_the_window(self):
        program = self.start_program("/startup")
        item = Item(self.desktop, self.desktop.registered_item(program.pid))
        hold_for(lambda: not self.main_windows() and not self.listed_main_windows(), 1.0,
                 "started with an argument, no window shown and no taskbar entry")
        item.activate()
        window = self.wait_main_window(timeout=10)
        self.assertEqual(self.listed_main_windows(), [window])
        item.activate()
        self.wait_hidden()
        self.assertIsNone(program.poll())

    def test_recent_codes_read_as_their_codes(self):
        codes = ["[img]http://127.0.0.1:9/im/osnova/moy_blue.gif[/img]", "a__b & c_&d", "x_", "end&"]
        self.write_settings("[Nedavnie]\n" + "".join(f'{i + 1}="{code}"\n' for i, code in enumerate(codes)))
        program = self.start_program()
        self.wait_main_window()
        item = Item(self.desktop, self.desktop.registered_item(program.pid))
        self.assertEqual(item.submenu_labels("Недавние"), codes)
        item.choose("Закрыть")
        self.assertEqual(self.wait_exit(program), 0)

    def test_with_the_tray_a_second_start_ends_silently(self):
        program = self.start_program()
        self.wait_main_window()
        item = Item(self.desktop, self.desktop.registered_item(program.pid))
        item.activate()
        self.wait_hidden()

        second = self.start_program()
        self.assertEqual(self.wait_exit(second, timeout=15), 0)
        time.sleep(1.0)  # time in which a wrongly shown window would have appeared
        self.assertEqual(self.main_windows(), [], "the second start showed the hidden window")
        item.choose("Закрыть")
        self.assertEqual(self.wait_exit(program), 0)

    def test_hide_on_close_goes_into_the_tray_and_the_code_outlives_the_program(self):
        self.write_settings("[Nastroyki]\nSvora4ivat_zakritie=1\n")
        program = self.start_program()
        window = self.wait_main_window()
        item = Item(self.desktop, self.desktop.registered_item(program.pid))
        panel = self.wait_panel_drawn(window, len(self.names))
        x, y = panel.cell(0)
        self.desktop.click(x + 25, y + 25)
        code = f"[img]http://127.0.0.1:9/im/osnova/{self.names[0]}[/img]"
        wait_until(lambda: self.desktop.clipboard() == code, 10, "the code on the clipboard")

        self.close_window(window)
        self.wait_hidden()
        item.activate()
        self.wait_main_window(timeout=10)
        item.choose("Закрыть")
        self.assertEqual(self.wait_exit(program), 0)
        self.assertEqual(self.desktop.clipboard(), code)


class LateStatusNotifierTest(harness.NoTrayTestCase):
    session_bus = True

    def test_watcher_three_seconds_after_a_startup_start_gets_the_item_and_the_window_and_gives_it_back(self):
        program = self.start_program("/startup")
        # No tray yet: minimised where the window manager shows it.
        self.wait_minimised()
        time.sleep(3.0)  # the panel starts late, as autostart may race it
        self.desktop.start_status_notifier_watcher()
        item = Item(self.desktop, self.desktop.registered_item(program.pid, timeout=10))
        # Within the start's wait the window goes into the tray that came.
        self.wait_hidden()
        item.activate()
        self.wait_main_window(timeout=10)

        # The panel goes away while the window is hidden in it: the window comes back minimised.
        item.activate()
        self.wait_hidden()
        harness.stop_process(self.desktop.watcher)
        wait_until(lambda: not self.main_windows() and self.listed_main_windows(), 10,
                   "the main window to come back minimised")
        self.desktop.xdotool("windowactivate", self.listed_main_windows()[0])
        window = self.wait_main_window(timeout=10)
        self.close_window(window)
        self.assertEqual(self.wait_exit(program), 0)


if __name__ == "__main__":
    unittest.main()
