#!/usr/bin/python3
"""Counts the bells the real ggt rings in a real X server, as a user would hear them.

Usage (as CTest runs it): with-xserver --wm /usr/bin/python3 beeps.py PATH/TO/bell_counter
PATH/TO/ggt. The unit tests put a listener in place of the sound; this run leaves it in place
and hears the bells through the server, from bell_counter.
"""

import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive_ggt as ui  # noqa: E402

BELL_COUNTER = sys.argv[1]
ui.GGT = sys.argv[2:]


class Bells:
    """The bells bell_counter has reported so far."""

    def __init__(self):
        self.process = subprocess.Popen([BELL_COUNTER], stdout=subprocess.PIPE, text=True)
        self.count = 0
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if not self.ready.wait(ui.TIMEOUT):
            raise ui.Failure("bell_counter did not start listening")

    def _read(self):
        for line in self.process.stdout:
            if line.strip() == "ready":
                self.ready.set()
            elif line.strip() == "bell":
                self.count += 1

    def stop(self):
        self.process.kill()
        self.process.wait()


def letter_and_enter_ring_twice(bells):
    process, window = ui.start()
    try:
        ui.poll("the frame", lambda: ui.frame_geometry(window) == ui.FRAME, timeout=5)
        # At start Zahl_a has the focus: both keys go there, and the field drops both.
        ui.type_text("a")
        ui.keys("Return")
        ui.poll("two bells", lambda: bells.count >= 2)
        ui.expect("Ergebnis", ui.read_field(window, ui.ERGEBNIS), "0")
        ui.expect("Zahl_a", ui.read_field(window, ui.ZAHL_A), "0")
        # The reads went through the program after both keys: a third bell would be here by
        # now, and reading rings none.
        ui.expect("bells for a letter and Enter", bells.count, 2)
        ui.click(window, ui.BUTTON2)
        ui.expect("exit code after Schließen", ui.wait_exit(process), 0)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    bells = None
    try:
        bells = Bells()
        letter_and_enter_ring_twice(bells)
    except (ui.Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if bells is not None:
            bells.stop()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
