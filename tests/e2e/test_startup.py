"""Starting the program: one copy per session, and the fatal errors of a broken program folder."""

import os
import signal
import unittest

import harness
from harness import hold_for, wait_until


class StartupTest(harness.DesktopTestCase):
    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    def test_second_copy_ends_silently_and_the_first_keeps_running(self):
        first = self.start_program()
        window = self.wait_main_window()
        self.assertEqual(self.desktop.title(window), "Zelvor")

        second = self.start_program()
        self.assertEqual(self.wait_exit(second, timeout=15), 0)

        self.assertIsNone(first.poll(), "the first copy ended")
        self.assertEqual(self.main_windows(), [window])
        self.assertEqual(self.listed_main_windows(), [window])

    def test_lock_of_a_killed_copy_does_not_block_the_next_start(self):
        first = self.start_program()
        self.wait_main_window()
        first.send_signal(signal.SIGKILL)
        first.wait(10)
        wait_until(lambda: not self.main_windows(), 10, "the killed copy's window to go")

        self.start_program()
        self.wait_main_window()


class NotAnOrdinaryFileTest(harness.DesktopTestCase):
    """A pipe or a device at the settings file's or the list's name is never opened for a read
    that waits: it is reported once and counts as no file."""

    def setUp(self):
        super().setUp()
        line, _ = self.add_category(0, "Основные", "osnova", 3)
        self.write_category_list([line])

    def plant(self, path, kind):
        if os.path.lexists(path):
            os.remove(path)
        if kind == "pipe":
            os.mkfifo(path, 0o600)
        else:
            os.symlink("/dev/zero", path)

    def answer_error_dialog(self, program):
        dialog = wait_until(lambda: self.desktop.search("--onlyvisible", "--name", "^Error$"), 20,
                            "the error dialog")[0]
        self.assertIsNone(program.poll(), "the program ended before the dialog was answered")
        self.desktop.wait_drawn(self.desktop.geometry(dialog), what="the error dialog")
        self.desktop.activate(dialog)
        self.desktop.key("Return")

    def test_settings_file_that_is_no_ordinary_file_is_reported_once_and_the_program_starts(self):
        for kind in ("pipe", "link to /dev/zero"):
            with self.subTest(kind):
                self.plant(self.settings_path, kind)
                program = self.start_program()
                try:
                    self.answer_error_dialog(program)
                    self.wait_main_window()
                    hold_for(lambda: not self.desktop.search("--onlyvisible", "--name", "^Error$"), 1.0,
                             "no second error dialog")
                    self.assertIsNone(program.poll())
                finally:
                    harness.stop_process(program)

    def test_list_that_is_a_pipe_counts_as_missing(self):
        list_path = os.path.join(self.program_dir, "spisok.txt")
        self.plant(list_path, "pipe")
        program = self.start_program()
        try:
            self.answer_error_dialog(program)
            self.assertEqual(self.wait_exit(program, timeout=10), 0)
            self.assertEqual(self.main_windows(), [])
        finally:
            harness.stop_process(program)


class EndDuringAStartUpBoxTest(harness.DesktopTestCase):
    """A request to end (SIGTERM) while a message box of the start-up waits for an answer ends
    the program at once, as it would end once the box was answered: nothing is lost."""

    def start_with_a_box(self, caption):
        program = self.start_program()
        self.addCleanup(harness.stop_process, program)

        def box():
            for window, geometry in self.desktop.visible_windows("--name", f"^{caption}$").items():
                if geometry[2:] != harness.WINDOW_SIZE:
                    return window
            return None

        dialog = wait_until(box, 20, f"the start-up's box \"{caption}\"")
        self.desktop.wait_drawn(self.desktop.geometry(dialog), what="the box")
        self.assertIsNone(program.poll(), "the program ended before the box was answered")
        return program

    def test_a_fatal_box_then_the_end(self):
        # No "spisok.txt": its error box, and the program ends once it is answered.
        program = self.start_with_a_box("Error")
        program.send_signal(signal.SIGTERM)
        self.assertEqual(self.wait_exit(program, timeout=5), 0)
        self.assertEqual(self.main_windows(), [])

    def test_an_error_box_of_the_start_up_then_the_close_writes_what_it_writes(self):
        self.add_category(0, "Основные", "osnova", 2)
        self.write_category_list(['"Основные"|"osnova"|"http://127.0.0.1:9/im/osnova/"'])
        # A colour that cannot be read stops the start-up's sequence with the standard error box.
        self.write_settings("[Nastroyki]\ncvet=zz\nMaska=[b]*[/b]\n")
        program = self.start_with_a_box("Zelvor")
        program.send_signal(signal.SIGTERM)
        self.assertEqual(self.wait_exit(program, timeout=5), 0)
        settings = self.read_settings()
        self.assertIn(b"Maska=[b]*[/b]\r\n", settings)
        self.assertIn(b"prozra4=255\r\n", settings)


class BrokenFolderTest(harness.DesktopTestCase):
    """Each of these shows its error dialog before any window, then ends once it is answered."""

    CASES = {
        "missing_list": None,
        "line_without_separator": ['"Основные"|"osnova"|"http://127.0.0.1:9/im/osnova/"', "osnova"],
        "missing_folder": ['"Нет"|"no_such_folder"|"http://127.0.0.1:9/im/no_such_folder/"',
                           '"Основные"|"osnova"|"http://127.0.0.1:9/im/osnova/"'],
    }

    def test_error_dialog_then_the_program_ends(self):
        for case, lines in self.CASES.items():
            with self.subTest(case):
                self.run_case(case, lines)

    def run_case(self, case, lines):
        list_path = os.path.join(self.program_dir, "spisok.txt")
        if os.path.exists(list_path):
            os.remove(list_path)
        if lines is not None:
            self.add_category(0, "Основные", "osnova", 2)
            self.write_category_list(lines)

        program = self.start_program()
        try:
            dialog = wait_until(lambda: self.desktop.search("--onlyvisible", "--name", "^Error$"), 20,
                                "the error dialog")[0]
            self.assertEqual(self.desktop.title(dialog), "Error")
            self.assertEqual(self.main_windows(), [], "a main window is shown beside the error")
            self.assertIsNone(program.poll(), "the program ended before the dialog was answered")
            self.desktop.wait_drawn(self.desktop.geometry(dialog), what="the error dialog")
            self.keep_screenshot("-" + case)

            self.desktop.activate(dialog)
            self.desktop.key("Return")
            self.assertEqual(self.wait_exit(program, timeout=10), 0)
            self.assertEqual(self.main_windows(), [])
        finally:
            harness.stop_process(program)


if __name__ == "__main__":
    unittest.main()
