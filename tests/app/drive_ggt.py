#!/usr/bin/python3
"""Drives the real ggt in a real X server with a window manager, as a user would.

Usage (as CTest runs it): with-xserver --wm /usr/bin/python3 drive_ggt.py PATH/TO/ggt
Words before the path start it under a tool (valgrind ...); the tool must keep ggt's process
id. GGT_E2E_TIMEOUT sets the seconds each wait may take (default 10).

Every wait polls with a deadline; nothing sleeps longer than the short pause that lets a click
arrive before the keys that follow it, except a mouse button held down for its repeats.
"""

import os
import re
import subprocess
import sys
import time

GGT = sys.argv[1:]
TIMEOUT = float(os.environ.get("GGT_E2E_TIMEOUT", "10"))
# A click needs a moment to arrive before the keys that follow it, or they can overtake it.
SETTLE = 0.08

FRAME = (192, 116, 471, 372)
# Client-area centres of the controls the test uses.
ZAHL_A = (24 + 40, 80 + 21)
ZAHL_B = (264 + 40, 80 + 21)
BUTTON1 = (160 + 68, 144 + 20)
ERGEBNIS = (136 + 40, 208 + 21)
BUTTON2 = (160 + 68, 264 + 20)
# The up arrow inside Zahl_a's right edge.
ZAHL_A_UP = (24 + 177 - 10, 80 + 12)
# Long enough for the first repeat, 400 ms after the press, also under memcheck.
HOLD = max(0.7, TIMEOUT / 30)


class Failure(Exception):
    pass


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def poll(what, probe, timeout=TIMEOUT):
    """Calls probe until it returns something true; fails with what after timeout seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
        except subprocess.CalledProcessError:
            last = None
        if last:
            return last
        time.sleep(0.02)
    raise Failure(f"timed out waiting for {what} (last seen: {last!r})")


def find_window(pid, name):
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                          "--name", f"^{name}$"], capture_output=True, text=True).stdout
    ids = out.split()
    return ids[0] if ids else None


def client_geometry(window):
    info = run("xwininfo", "-id", window)
    value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"),
            value("Width"), value("Height"))


def frame_geometry(window):
    extents = run("xprop", "-id", window, "-notype", "_NET_FRAME_EXTENTS")
    numbers = re.findall(r"\d+", extents.partition("=")[2])
    if len(numbers) != 4:
        return None
    left, right, top, bottom = map(int, numbers)
    x, y, width, height = client_geometry(window)
    return (x - left, y - top, width + left + right, height + top + bottom)


def click(window, point):
    x, y, _, _ = client_geometry(window)
    run("xdotool", "mousemove", str(x + point[0]), str(y + point[1]), "click", "1")
    time.sleep(SETTLE)


def keys(*names):
    run("xdotool", "key", "--delay", "20", *names)


def type_text(text):
    run("xdotool", "type", "--delay", "20", "--", text)


def replace_text(window, field, text):
    click(window, field)
    keys("ctrl+a")
    type_text(text)


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                          text=True, timeout=5).stdout


def read_field(window, field):
    # Something else in the clipboard first, so that an old copy cannot pass for a new one.
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="(leer)", text=True,
                   check=True)
    poll("the clipboard to be cleared", lambda: clipboard() == "(leer)")
    click(window, field)
    keys("ctrl+a", "ctrl+c")
    return poll("the copied text", lambda: clipboard() != "(leer)" and clipboard())


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def start(*arguments):
    process = subprocess.Popen(GGT + list(arguments))
    window = poll("the window Form1", lambda: find_window(process.pid, "Form1"))
    return process, window


def wait_exit(process):
    try:
        return process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("ggt did not end")


def calculate_and_close():
    # The program takes no arguments: Qt's own options must not rename or restyle the window.
    process, window = start("-qwindowtitle", "Hallo", "-reverse")
    try:
        # The window manager frames the window first; the client area then shrinks to fit.
        poll("the frame at 192,116 with 471x372",
             lambda: frame_geometry(window) == FRAME, timeout=5)

        expect("the icon text a taskbar shows",
               run("xprop", "-id", window, "-notype", "_NET_WM_ICON_NAME").strip(),
               '_NET_WM_ICON_NAME = "ggt"')

        icon = [int(n) for n in re.findall(r"\d+", run("xprop", "-id", window, "-notype",
                                                       "32c", "_NET_WM_ICON").partition("=")[2])]
        expect("icon size", icon[:2], [32, 32])
        expect("icon pixels", len(icon), 2 + 32 * 32)
        if len(set(icon[2:])) > 16:
            raise Failure(f"the icon has {len(set(icon[2:]))} colours")

        # At start the focus is in Zahl_a with its text selected: typing replaces it.
        type_text("12")
        keys("Tab")
        type_text("-18")
        click(window, BUTTON1)
        expect("Ergebnis for 12 and -18", read_field(window, ERGEBNIS), "-6")
        expect("Zahl_a", read_field(window, ZAHL_A), "12")

        replace_text(window, ZAHL_A, "-2147483648")
        replace_text(window, ZAHL_B, "-1")
        click(window, BUTTON1)
        box = poll("the error box", lambda: find_window(process.pid, "ggt"))
        run("xdotool", "windowactivate", "--sync", box)
        keys("Return")
        poll("the error box to close", lambda: find_window(process.pid, "ggt") is None)
        expect("Ergebnis after the overflow", read_field(window, ERGEBNIS), "-6")

        # Opposite values are the one case where a and b must not change places: the result
        # takes the sign of b.
        for a, b in (("6", "-6"), ("-6", "6"), ("2147483647", "-2147483647")):
            replace_text(window, ZAHL_A, a)
            replace_text(window, ZAHL_B, b)
            click(window, BUTTON1)
            expect(f"Ergebnis for {a} and {b}", read_field(window, ERGEBNIS), b)

        # The second press of a double-click comes as a double-click: held, it repeats too.
        replace_text(window, ZAHL_A, "0")
        x, y, _, _ = client_geometry(window)
        run("xdotool", "mousemove", str(x + ZAHL_A_UP[0]), str(y + ZAHL_A_UP[1]),
            "click", "1", "mousedown", "1")
        time.sleep(HOLD)
        run("xdotool", "mouseup", "1")
        time.sleep(SETTLE)
        stepped = int(read_field(window, ZAHL_A))
        if stepped < 3:
            raise Failure(f"a double-click held on the up arrow stepped {stepped} times; "
                          "two are the clicks, the rest repeats")

        click(window, BUTTON2)
        expect("exit code after Schließen", wait_exit(process), 0)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def close_by_window_manager(how):
    process, window = start()
    try:
        frame = poll("the frame", lambda: frame_geometry(window) == FRAME and FRAME, timeout=5)
        if how == "close box":
            # The theme's close box sits at the right end of the title bar.
            x, y, width, _ = frame
            run("xdotool", "mousemove", str(x + width - 12), str(y + 10), "click", "1")
        else:
            run("xdotool", "windowactivate", "--sync", window)
            keys("alt+F4")
        expect(f"exit code after the {how}", wait_exit(process), 0)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    try:
        calculate_and_close()
        close_by_window_manager("close box")
        close_by_window_manager("Alt+F4")
    except (Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
