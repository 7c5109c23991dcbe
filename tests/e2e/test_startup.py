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
