"""Starting the program: one copy per session, and the fatal errors of a broken program folder."""

import os
import signal
import unittest

import harness
from harness import wait_until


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
