"""The category windows: the server-paths editor opened from the settings page, and the dialog that
adds a category, each driven through the real windows."""

import os
import unittest

import harness
from harness import hold_for, smiley_colour, wait_until

EDITOR_SIZE = (535, 240)
DIALOG_SIZE = (273, 123)
SMILEYS_TAB = (30, -12)      # on the page, as in the other tests
SETTINGS_BUTTON = (16 + 68, 30 + 11)  # "Настроить"
SELECTOR = (145, 6, 149, 21)


class CategoriesTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        first, self.names = self.add_category(0, "Основные", "osnova", 3)
        second, _ = self.add_category(1, "Праздники", "prazdniki", 3)
        self.write_category_list([first, second])

    def list_bytes(self):
        with open(os.path.join(self.program_dir, "spisok.txt"), "rb") as f:
            return f.read()

    def window_titled(self, title, size, timeout=20):
        def find():
            for window in self.desktop.search("--onlyvisible", "--name", f"^{title}$"):
                try:
                    if self.desktop.geometry(window)[2:] == size:
                        return window
                except AssertionError:
                    pass  # gone meanwhile
            return None
        return wait_until(find, timeout, f"the window {title!r}")

    def message_boxes(self, title):
        """Visible windows with that caption other than the main window and the tray icon."""
        found = []
        for window in self.desktop.search("--onlyvisible", "--name", f"^{title}$"):
            try:
                size = self.desktop.geometry(window)[2:]
            except AssertionError:
                continue  # gone meanwhile
            if size != harness.WINDOW_SIZE and size[0] > 64:
                found.append(window)
        return found

    def dismiss(self, title):
        """Answers the message box with that caption with its default button."""
        box = wait_until(lambda: self.message_boxes(title), 20, f"a message box {title!r}")[0]
        self.desktop.activate(box)
        self.desktop.key("Return")
        wait_until(lambda: box not in self.message_boxes(title), 10, f"the message box {title!r} to close")

    def start_and_open_editor(self):
        self.start_program()
        window = self.wait_main_window()
        layout = wait_until(lambda: self.drawn_panel(window), 10, "the first category's smileys")
        selector = self.selector_pixels(layout)
        self.show_page(layout, "settings")
        self.desktop.click(*layout.on_page(*SETTINGS_BUTTON))
        editor = self.window_titled("Путь до сервера", EDITOR_SIZE)
        self.desktop.activate(editor)
        return window, layout, selector, editor

    def drawn_panel(self, window):
        shot = self.desktop.screenshot()
        layout = harness.Panel(shot, self.desktop.geometry(window))
        x, y = layout.cell(len(self.names) - 1)
        return layout if shot.pixel(x + 2, y + 2) == smiley_colour(0, len(self.names) - 1) else None

    def selector_pixels(self, layout):
        x, y, w, h = SELECTOR
        x0, y0 = layout.on_page(x, y)
        shot = self.desktop.screenshot()
        return [shot.rgb[(row * shot.width + x0) * 3:(row * shot.width + x0 + w) * 3] for row in range(y0, y0 + h)]

    def paste(self, text):
        """Pastes `text` into the focused field through the clipboard (typing letters outside
        Latin with xdotool is not reliable)."""
        self.take_clipboard(text)
        self.desktop.key("ctrl+v")

    def iconic(self, window):
        """True while the window manager keeps the window minimised (WM_STATE Iconic)."""
        out = self.desktop.run(harness.TOOLS["xprop"], "-id", str(window), "WM_STATE", check=False)
        return out.returncode == 0 and "window state: Iconic" in out.stdout.decode()

    def click_in(self, window, x, y):
        wx, wy, _, _ = self.desktop.geometry(window)
        self.desktop.click(wx + x, wy + y)

    def test_renaming_a_category_in_the_editor_renames_it_in_the_selector(self):
        window, layout, selector_before, editor = self.start_and_open_editor()
        self.keep_screenshot("-editor")
        # Save takes the focus first; the grid comes next and starts on its first cell.
        self.desktop.key("Tab")
        self.desktop.key("F2")
        self.desktop.key("ctrl+a")
        self.desktop.type_text('My "best" one')
        # Return commits the edit as the grid handles the key, and the X server hands the
        # program its key and button events in order: the click below comes after the commit.
        self.desktop.key("Return")
        self.click_in(editor, 204 + 66, 205 + 12)  # "Сохранить"
        expected = ('"My ""best"" one"|"osnova"|"http://127.0.0.1:9/im/osnova/"\r\n'
                    '"Праздники"|"prazdniki"|"http://127.0.0.1:9/im/prazdniki/"\r\n').encode("cp1251")
        wait_until(lambda: self.list_bytes() == expected, 10, "the renamed list to be written")
        self.keep_screenshot("-editor-saved")

        self.desktop.activate(editor)
        self.desktop.key("alt+F4")
        wait_until(lambda: editor not in self.desktop.search("--onlyvisible", "--name", "^Путь до сервера$"),
                   10, "the editor to close")
        self.desktop.activate(window)
        self.desktop.click(*layout.on_page(*SMILEYS_TAB))
        self.desktop.move_mouse(5, 700)  # away from the selector, which a hover would repaint
        wait_until(lambda: self.drawn_panel(window), 10, "the smiley page")
        wait_until(lambda: self.selector_pixels(layout) != selector_before, 10,
                   "the selector to show another name")
        self.keep_screenshot("-renamed")

    def test_a_category_added_in_the_dialog_is_shown_after_a_restart(self):
        _, _, _, editor = self.start_and_open_editor()
        self.click_in(editor, 420 + 11 + 41, 4 + 31 + 13)  # "Добавить"
        dialog = self.window_titled("Добавление категории смайлов", DIALOG_SIZE)
        # Minimised, the dialog stays open (its window iconic, not withdrawn or destroyed) for as
        # long as it is watched; brought back, it takes the input below.
        self.desktop.xdotool("windowminimize", "--sync", dialog)
        hold_for(lambda: self.iconic(dialog), 1.0, "the minimised dialog")
        self.desktop.xdotool("windowmap", "--sync", dialog)
        self.desktop.activate(dialog)
        # The button has the focus; the folder field comes next, then the name, then the address.
        self.desktop.key("Tab")
        self.desktop.type_text("new/cat")  # "/" is refused by the field
        self.desktop.key("Tab")
        self.paste("Новая")
        self.desktop.key("Tab")
        self.desktop.key("ctrl+a")
        self.desktop.type_text("http://smiles.example.org/new")
        x, y, w, h = self.desktop.geometry(dialog)
        self.desktop.settled_area((x, y, x + w, y + h), what="the dialog")
        self.keep_screenshot("-add-dialog")
        self.click_in(dialog, 100 + 36, 95 + 10)  # "Добавить"
        self.dismiss("Information")
        self.dismiss("Zelvor")
        folder = os.path.join(self.program_dir, "im", "newcat")
        wait_until(lambda: os.path.isdir(folder), 10, "the new folder")
        added = '"Новая"|"newcat"|"http://smiles.example.org/new/"\r\n'.encode("cp1251")
        self.assertTrue(self.list_bytes().endswith(added), self.list_bytes().decode("cp1251"))
        # The dialog and the editor have closed.
        wait_until(lambda: not self.desktop.search("--onlyvisible", "--name", "^Путь до сервера$"), 10,
                   "the editor to close")

        # The running program does not show it yet; after a restart the selector has it.
        harness.write_smileys(folder, 2, 2)
        for process in self.processes:
            harness.stop_process(process)
        self.start_program()
        window = self.wait_main_window()
        layout = wait_until(lambda: self.drawn_panel(window), 10, "the first category's smileys")
        self.desktop.click(*layout.selector_centre())
        self.desktop.key("End")
        self.desktop.key("Return")
        x, y = layout.cell(1)
        wait_until(lambda: self.desktop.screenshot().pixel(x + 2, y + 2) == smiley_colour(2, 1), 10,
                   "the new category's smileys")
        self.keep_screenshot("-added")


if __name__ == "__main__":
    unittest.main()
