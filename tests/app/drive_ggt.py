#!/usr/bin/python3
"""Drives the real ggt in a real X server with a window manager, as a user would.

Usage (as CTest runs it): with-xserver --wm /usr/bin/python3 drive_ggt.py PATH/TO/ggt
Words before the path start it under a tool (valgrind ...); the tool must keep ggt's process
id. GGT_E2E_TIMEOUT sets the seconds each wait may take (default 10).

Every wait polls with a deadline; nothing sleeps longer than the short pause that lets a click
arrive before the keys that follow it, except a mouse button held down for its repeats.

The run of ggt.exe under Wine (drive_ggt_wine.py) and the bell count (beeps.py) drive the window
with the helpers and the cases here.
"""

import contextlib
import json
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "windows"))
import xpmtoico  # noqa: E402

# The program's icon, as both programs carry it.
ICON = os.path.join(HERE, "..", "..", "app", "resources", "ggt.xpm")

GGT = sys.argv[1:]
TIMEOUT = float(os.environ.get("GGT_E2E_TIMEOUT", "10"))
# A click needs a moment to arrive before the keys that follow it, or they can overtake it.
SETTLE = 0.08

# The cases every lane drives (tests/app/cases.json): the frame, the layout, the calculations.
with open(os.path.join(HERE, "cases.json"), encoding="utf-8") as cases_file:
    CASES = json.load(cases_file)
FRAME = tuple(CASES["frame"])
# The controls as designed: kind, and left, top, width, height within the client area at 96
# pixels per inch. Labels size themselves to their text.
LAYOUT = {name: (control["kind"], tuple(control["bounds"]))
          for name, control in CASES["layout"].items()}


def _inside(name, dx, dy):
    left, top, _, _ = LAYOUT[name][1]
    return (left + dx, top + dy)


# Client-area points the test clicks: a field's text, left of its arrows; a button's middle.
ZAHL_A = _inside("Zahl_a", 40, 21)
ZAHL_B = _inside("Zahl_b", 40, 21)
BUTTON1 = _inside("Button1", 68, 20)
ERGEBNIS = _inside("Ergebnis", 40, 21)
BUTTON2 = _inside("Button2", 68, 20)
# The up arrow inside Zahl_a's right edge.
ZAHL_A_UP = _inside("Zahl_a", 177 - 10, 12)
# Calculations through the window, (a, b, Ergebnis), in the order they run: the first pair is
# typed at start, into the focused Zahl_a and after Tab into Zahl_b.
CALCULATIONS = tuple((row["Zahl_a"], row["Zahl_b"], row["Ergebnis"])
                     for row in CASES["calculations"])
# The pair whose calculation overflows, and the text its error box shows.
OVERFLOW = (CASES["overflow"]["Zahl_a"], CASES["overflow"]["Zahl_b"])
OVERFLOW_TEXT = CASES["overflow"]["text"]
# Long enough for the first repeat, 400 ms after the press, also under memcheck.
HOLD = max(0.7, TIMEOUT / 30)


class Failure(Exception):
    pass


def run(*args):
    # A command that hangs fails the run by name, before CTest's timeout kills it unseen.
    try:
        return subprocess.run(args, check=True, capture_output=True, text=True,
                              timeout=TIMEOUT).stdout
    except subprocess.TimeoutExpired:
        raise Failure(f"{' '.join(args)} did not end within {TIMEOUT:g} s") from None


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


def read_field(window, field, clipboard_seen=None):
    """Copies the field's whole text through the clipboard. clipboard_seen, when given, waits
    until the program has taken in the clipboard's new owner."""
    # Something else in the clipboard first, so that an old copy cannot pass for a new one.
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="(leer)", text=True,
                   check=True)
    poll("the clipboard to be cleared", lambda: clipboard() == "(leer)")
    if clipboard_seen is not None:
        clipboard_seen("(leer)")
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


def wait_exit(process, after=None):
    try:
        return process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("ggt did not end" + (f" after {after}" if after else ""))


def expect_clean_exit(process, after):
    expect(f"exit code after {after}", wait_exit(process, after), 0)


@contextlib.contextmanager
def ended(process):
    """Ends the process, if a check has left it running."""
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def xpm_argb(path):
    """The XPM's pixels as _NET_WM_ICON gives them (ARGB, row by row); None for transparent."""
    width, height, colours, pixels = xpmtoico.read_xpm(path)
    argb = []
    for row in pixels:
        for key in row:
            value = colours[key]
            argb.append(None if value is None else 0xFF000000 | int(value[1:], 16))
    return width, height, argb


def check_icon(window):
    """The window's icon, as the window manager gets it, is the program's XPM; returns how many
    images the window offers."""
    values = [int(n) for n in re.findall(r"\d+", run("xprop", "-id", window, "-notype", "32c",
                                                     "_NET_WM_ICON").partition("=")[2])]
    width, height, expected = xpm_argb(ICON)
    expect("icon size", values[:2], [width, height])
    pixels = values[2:2 + width * height]
    expect("icon pixels", len(pixels), width * height)
    for index, (actual, wanted) in enumerate(zip(pixels, expected)):
        # A transparent pixel's colour is nobody's to see.
        if (actual >> 24 != 0) if wanted is None else actual != wanted:
            raise Failure(f"icon pixel {index % width},{index // width}: expected "
                          f"{'transparent' if wanted is None else hex(wanted)}, got {hex(actual)}")
    images = 0
    while values:
        images += 1
        values = values[2 + values[0] * values[1]:]
    return images


# What typing into a field lets through.
TYPABLE = frozenset("0123456789+-")


class Form1:
    """The main window as the checks work it: its X window, the factor its layout is drawn at,
    how to wait until the program has taken in a new clipboard, and, where the X focus does not
    tell, until a control has the keyboard focus."""

    def __init__(self, window, scale=1, clipboard_seen=None, focus_seen=None):
        self.window = window
        self.scale = scale
        self.clipboard_seen = clipboard_seen
        self.focus_seen = focus_seen

    def wait_for_focus(self, name):
        """Waits until typed keys go to the control of that name."""
        wait_for_focus(self.window)
        if self.focus_seen is not None:
            self.focus_seen(name, self.scale)

    def at(self, point):
        return (point[0] * self.scale, point[1] * self.scale)

    def click(self, point):
        click(self.window, self.at(point))

    def replace(self, field, text):
        """Types the text over the field's, or pastes it when the field would drop some of it:
        typing takes only digits and signs, a paste takes any text."""
        if all(character in TYPABLE for character in text):
            replace_text(self.window, self.at(field), text)
            return
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True,
                       check=True)
        poll("the clipboard to hold the text", lambda: clipboard() == text)
        if self.clipboard_seen is not None:
            self.clipboard_seen(text)
        self.click(field)
        keys("ctrl+a", "ctrl+v")

    def read(self, field):
        return read_field(self.window, self.at(field), self.clipboard_seen)


def focused_window():
    """The X window that has the keyboard focus, with its name, or None."""
    focus = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True,
                           text=True).stdout.strip()
    if not focus:
        return None
    name = subprocess.run(["xdotool", "getwindowname", focus], capture_output=True,
                          text=True).stdout.strip()
    return (focus, name)


def wait_for_focus(window):
    """Waits until the X server sends the keyboard to the window. The window manager gives
    the focus to a new window only after mapping it: keys typed before then go elsewhere.
    Once in a while, on a loaded machine, it gives none to ggt.exe's; the run then asks it to,
    as a user would click the window's taskbar button."""
    seen = []

    def focused():
        seen[:] = [focused_window()]
        return seen[0] is not None and seen[0][0] == window

    try:
        poll("the keyboard focus on the window", focused, timeout=TIMEOUT / 3)
        return
    except Failure:
        print(f"the window manager gave the keyboard to {seen[0] if seen else None}, not to "
              f"the new window {window}: activating it", file=sys.stderr)
    run("xdotool", "windowactivate", "--sync", window)
    try:
        poll("the keyboard focus on the window", focused)
    except Failure:
        raise Failure(f"the keyboard focus stayed off the window {window}: it is on "
                      f"{seen[0] if seen else None}") from None


def calculate_typed_at_start(form):
    a, b, result = CALCULATIONS[0]
    form.wait_for_focus("Zahl_a")
    # At start the focus is in Zahl_a with its text selected: typing replaces it.
    type_text(a)
    keys("Tab")
    type_text(b)
    form.click(BUTTON1)
    expect(f"Ergebnis for {a} and {b}", form.read(ERGEBNIS), result)
    expect("Zahl_a", form.read(ZAHL_A), a)


def calculate_the_overflow(form, error_box, check_box=None):
    """After the calculation typed at start: the overflow's error box, found by error_box() and
    looked at by check_box(box), closes with Return, and Ergebnis keeps its result."""
    form.replace(ZAHL_A, OVERFLOW[0])
    form.replace(ZAHL_B, OVERFLOW[1])
    form.click(BUTTON1)
    box = poll("the error box", error_box)
    if check_box is not None:
        check_box(box)
    run("xdotool", "windowactivate", "--sync", box)
    keys("Return")
    poll("the error box to close", lambda: error_box() is None)
    expect("Ergebnis after the overflow", form.read(ERGEBNIS), CALCULATIONS[0][2])


def calculate_the_rest(form):
    for a, b, result in CALCULATIONS[1:]:
        form.replace(ZAHL_A, a)
        form.replace(ZAHL_B, b)
        form.click(BUTTON1)
        expect(f"Ergebnis for {a} and {b}", form.read(ERGEBNIS), result)
        # Calculating reads the operands; it writes neither back, in normal form or otherwise.
        expect(f"Zahl_a after calculating {a} and {b}", form.read(ZAHL_A), a)
        expect(f"Zahl_b after calculating {a} and {b}", form.read(ZAHL_B), b)


# The window manager's ways of closing a window; each ends the program with exit code 0.
CLOSINGS = ("close box", "Alt+F4")


def close_by_window_manager(how, process, window):
    if how == "close box":
        # The theme's close box sits at the right end of the title bar.
        x, y, width, _ = poll("the window manager's frame", lambda: frame_geometry(window))
        run("xdotool", "mousemove", str(x + width - 12), str(y + 10), "click", "1")
    else:
        run("xdotool", "windowactivate", "--sync", window)
        keys("alt+F4")
    expect_clean_exit(process, f"the {how}")


def wait_for_frame(window):
    # The window manager frames the window first; the client area then shrinks to fit.
    poll("the frame at 192,116 with 471x372", lambda: frame_geometry(window) == FRAME, timeout=5)


def calculate_and_close():
    # The program takes no arguments: Qt's own options must not rename or restyle the window.
    process, window = start("-qwindowtitle", "Hallo", "-reverse")
    with ended(process):
        wait_for_frame(window)
        expect("the icon text a taskbar shows",
               run("xprop", "-id", window, "-notype", "_NET_WM_ICON_NAME").strip(),
               '_NET_WM_ICON_NAME = "ggt"')
        expect("icon images", check_icon(window), 1)

        form = Form1(window)
        calculate_typed_at_start(form)
        calculate_the_overflow(form, lambda: find_window(process.pid, "ggt"))
        calculate_the_rest(form)

        # The second press of a double-click comes as a double-click: held, it repeats too.
        form.replace(ZAHL_A, "0")
        x, y, _, _ = client_geometry(window)
        run("xdotool", "mousemove", str(x + ZAHL_A_UP[0]), str(y + ZAHL_A_UP[1]),
            "click", "1", "mousedown", "1")
        time.sleep(HOLD)
        run("xdotool", "mouseup", "1")
        time.sleep(SETTLE)
        stepped = int(form.read(ZAHL_A))
        if stepped < 3:
            raise Failure(f"a double-click held on the up arrow stepped {stepped} times; "
                          "two are the clicks, the rest repeats")

        form.click(BUTTON2)
        expect_clean_exit(process, "Schließen")


def main():
    try:
        calculate_and_close()
        for how in CLOSINGS:
            process, window = start()
            with ended(process):
                wait_for_frame(window)
                close_by_window_manager(how, process, window)
    except (Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
