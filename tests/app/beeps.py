#!/usr/bin/python3
"""Counts the bells the real program rings in a real X server, as a user would hear them.

Usage (as CTest runs it): with-xserver --wm /usr/bin/python3 beeps.py PATH/TO/ggt, or for
ggt.exe under Wine, beeps.py --wine WINEPREFIX PATH/TO/ggt.exe PATH/TO/window_probe.exe.
The unit tests put a listener in place of the sound; this run leaves it in place and hears
the bells through the server's keyboard extension, which tells every client that asks of
each bell it rings, whichever client asked for it. Wine's MessageBeep rings the X bell.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive_ggt as ui  # noqa: E402

# From X11/XKB.h and X11/XKBlib.h.
XKB_USE_CORE_KBD = 0x0100
XKB_BELL_NOTIFY = 8
XKB_BELL_NOTIFY_MASK = 1 << XKB_BELL_NOTIFY


class XkbAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int)]


class XEvent(ctypes.Union):
    # Xlib's XEvent is 24 longs, whatever event it holds.
    _fields_ = [("any", XkbAnyEvent), ("pad", ctypes.c_long * 24)]


class Bells:
    """The bells the X server has rung since it started listening."""

    def __init__(self):
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            raise ui.Failure("the bell counter cannot open the display")
        opcode, event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        xlib.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 5
        if not xlib.XkbQueryExtension(self.display, ctypes.byref(opcode),
                                      ctypes.byref(event_base), ctypes.byref(error_base),
                                      ctypes.byref(major), ctypes.byref(minor)):
            raise ui.Failure("the X server has no keyboard extension")
        xlib.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong,
                                         ctypes.c_ulong]
        xlib.XkbSelectEvents(self.display, XKB_USE_CORE_KBD, XKB_BELL_NOTIFY_MASK,
                             XKB_BELL_NOTIFY_MASK)
        # Only once the server has the selection can no bell pass unheard.
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XSync(self.display, 0)
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.xlib = xlib
        self.event_base = event_base.value
        self.count = 0
        threading.Thread(target=self._listen, daemon=True).start()

    def _listen(self):
        event = XEvent()
        while True:
            # ctypes lets go of the interpreter while Xlib waits.
            self.xlib.XNextEvent(self.display, ctypes.byref(event))
            if event.any.type == self.event_base and event.any.xkb_type == XKB_BELL_NOTIFY:
                self.count += 1


def typed_digit_is_silent_letter_and_enter_ring(bells, form):
    """At start Zahl_a has the focus: the keys go there; the field takes the digit and drops
    the letter and Enter, with a bell each."""
    ui.keys("7")
    ui.type_text("a")
    ui.keys("Return")
    ui.poll("two bells", lambda: bells.count >= 2)
    ui.expect("Ergebnis", form.read(ui.ERGEBNIS), "0")
    ui.expect("Zahl_a", form.read(ui.ZAHL_A), "7")
    # The reads went through the program after the keys: a third bell would be here by now,
    # and reading rings none.
    ui.expect("bells for a digit, a letter and Enter", bells.count, 2)


def ring(bells, start, wait_until_ready):
    process, form = start()
    with ui.ended(process):
        wait_until_ready(form)
        typed_digit_is_silent_letter_and_enter_ring(bells, form)
        form.click(ui.BUTTON2)
        ui.expect_clean_exit(process, "Schließen")


def main():
    try:
        bells = Bells()
        if sys.argv[1] == "--wine":
            import drive_ggt_wine as wine_ui

            source_prefix, ggt_exe, probe_exe = sys.argv[2:5]
            wine_ui.use(ggt_exe, probe_exe)

            def start():
                process, window = ui.start()
                return process, wine_ui.Program(process, window).form

            def ready(form):
                wine_ui.wait_for_frame(form.window, wine_ui.OUTER_96)
                form.wait_for_focus("Zahl_a")

            with wine_ui.private_prefix(source_prefix):
                ring(bells, start, ready)
        else:
            ui.GGT = sys.argv[1:]

            def start():
                process, window = ui.start()
                return process, ui.Form1(window)

            def ready(form):
                ui.wait_for_frame(form.window)
                form.wait_for_focus("Zahl_a")

            ring(bells, start, ready)
    except (ui.Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
