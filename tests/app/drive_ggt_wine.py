#!/usr/bin/python3
"""Drives the real ggt.exe under Wine in a real X server with a window manager, as a user would.

Usage (as CTest runs it): with-xserver --wm /usr/bin/python3 drive_ggt_wine.py WINEPREFIX
PATH/TO/ggt.exe PATH/TO/window_probe.exe PATH/TO/accessibility_probe.exe. GGT_E2E_TIMEOUT sets the seconds each wait may take
(default 10).

The run works in a copy of the given prefix, with its own Wine server, so that the pixel density
it sets and the windows it opens meet no other test. It drives the window with drive_ggt's
helpers and cases, and asks window_probe for what only Windows knows: Wine's X window is the
client area alone, the outer frame and the controls inside it are Windows' own.
accessibility_probe reads the window as a screen reader does, through Active Accessibility.

Wine does some things its own way, and the checks allow for it:
- The window manager frames the client area; Windows' frame (471x372 at 192,116) is the probe's.
- Its Tahoma is not Windows' own: the long label is wider than designed, "und" 45x33 as on
  Windows. Labels are checked for their height, and at 192 dpi against twice their size at 96.
- Wine takes in a new X clipboard owner only after a moment: before each copy the run waits
  until Windows programs see the text it put there.
- The application's hidden window, which carries the taskbar button, is also captioned "ggt":
  the error box is the window of that caption that appears.
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive_ggt as ui  # noqa: E402

# The program and the probes, as use() sets them.
PROBE_EXE = None
ACCESSIBILITY_PROBE_EXE = None


def use(ggt_exe, probe_exe, accessibility_probe_exe=None):
    global PROBE_EXE, ACCESSIBILITY_PROBE_EXE
    ui.GGT = ["wine", ggt_exe]
    PROBE_EXE = probe_exe
    ACCESSIBILITY_PROBE_EXE = accessibility_probe_exe

OUTER_96 = ui.FRAME
# At 192 dpi the window keeps its place and doubles its size.
OUTER_192 = ui.FRAME[:2] + tuple(2 * value for value in ui.FRAME[2:])
# The probe's class names for the control kinds.
CLASSES = {"label": "Static", "field": "Edit", "button": "Button"}
# Label texts and button captions, by control, as designed.
TEXTS = {name: control["text"] for name, control in ui.CASES["layout"].items()
         if "text" in control}
# The fields' arrows, in pixels at 96 dpi, inside their right edge.
ARROW_WIDTH = 15
# How far twice a size at 96 dpi may be from the same size at 192, as a share of it, plus two
# pixels: glyphs are fitted to whole pixels at each size, so text does not grow exactly twice.
TEXT_TOLERANCE = 0.05


def probe(*arguments):
    return ui.run("wine", PROBE_EXE, *arguments)


# Active Accessibility's roles, by number.
ROLE_TEXT, ROLE_PUSH_BUTTON = 0x2A, 0x2B
# What a screen reader reads of each control: its role and name, the fields' text as their
# value. The labels are the system's static text objects, named by their text.
ACCESSIBLE_CONTROLS = sorted(
    [(ROLE_TEXT, name) for name in ("Zahl a", "Zahl b", "Ergebnis")]
    + [(ROLE_PUSH_BUTTON, caption) for caption in ("Berechnen", "Schließen")]
    + [(ROLE_PUSH_BUTTON, arrow) for arrow in ("Aufwärts", "Abwärts") for _ in range(3)])
ACCESSIBLE_LABELS = sorted(["größter gemeinsamer Teiler von:", "und"])


def accessible_windows(caption):
    """Per visible top-level window with the caption, its objects as a screen reader reads
    them: (depth, role, state, name, value), role and state None where the system gives none."""
    found = []
    for line in ui.run("wine", ACCESSIBILITY_PROBE_EXE, "objects", caption).splitlines():
        if line == "window":
            found.append([])
            continue
        described, _, value = line.partition("\t")
        depth = (len(described) - len(described.lstrip())) // 2
        _, role, state, name = described.lstrip().split(" ", 3)
        number = lambda text: None if text == "-" else int(text, 16)
        found[-1].append((depth, number(role), number(state), name, value))
    return found


def check_accessible(values, focused):
    """Form1's controls as a screen reader reads them, the fields' values and the focused
    control as given."""
    forms = accessible_windows("Form1")
    ui.expect("windows captioned Form1 a screen reader finds", len(forms), 1)
    children = [found for found in forms[0] if found[0] == 1]
    # A field's two arrows are elements of the field itself, drawn in its frame.
    arrows = [found for index, found in enumerate(forms[0])
              if found[0] == 2 and next(above for above in reversed(forms[0][:index])
                       if above[0] == 1)[1] == ROLE_TEXT]
    controls = sorted((role, name) for _, role, _, name, _ in children + arrows
                      if role in (ROLE_TEXT, ROLE_PUSH_BUTTON))
    ui.expect("the controls a screen reader finds (role, name)", controls, ACCESSIBLE_CONTROLS)
    labels = sorted(name for _, role, _, name, _ in children
                    if role not in (ROLE_TEXT, ROLE_PUSH_BUTTON))
    ui.expect("the labels a screen reader finds", labels, ACCESSIBLE_LABELS)
    fields = {name: value for _, role, _, name, value in children if role == ROLE_TEXT}
    ui.expect("the fields' values a screen reader reads", fields, values)
    ui.expect("the control a screen reader reads as focused",
              [name for _, _, state, name, _ in children if state & STATE_FOCUSED], [focused])


STATE_FOCUSED = 0x4


def windows(caption):
    """The visible top-level windows with the caption, as the probe describes them."""
    found = []
    for line in probe("windows", caption).splitlines():
        word, _, rest = line.partition(" ")
        if word == "window":
            found.append({"window": tuple(map(int, rest.split())), "children": []})
        elif word == "owner":
            found[-1]["owner"] = rest
        elif word == "enabled":
            found[-1]["enabled"] = rest == "1"
        elif word == "client":
            found[-1]["client"] = tuple(map(int, rest.split()))
        elif word == "child":
            kind, left, top, width, height, *text = rest.split(" ")
            found[-1]["children"].append(
                (kind, (int(left), int(top), int(width), int(height)), " ".join(text)))
    return found


def form_window():
    found = windows("Form1")
    return found[0] if len(found) == 1 else None


def windows_clipboard_holds(text):
    ui.poll(f"Windows programs to see {text!r} in the clipboard",
            lambda: probe("clipboard") == text)


def windows_focus_on(name, scale):
    """Waits until Windows sends the keys to the control of that name: the X focus on the
    window is not enough, Wine takes it in only after a moment."""
    place = " ".join(str(value * scale) for value in ui.LAYOUT[name][1])
    kind = CLASSES[ui.LAYOUT[name][0]]
    ui.poll(f"the keyboard focus in {name}",
            lambda: probe("focus").splitlines() == ["active Form1", f"focus {kind} {place}"])


def wait_for_frame(window, outer):
    """Waits until Windows has the frame at outer and the X window shows its client area."""
    seen = {}

    def placed():
        seen["Windows"] = form = form_window()
        seen["X"] = ui.client_geometry(window)
        if form is None or form["window"] != outer:
            return None
        return form if seen["X"] == form["client"] else None

    try:
        return ui.poll("the frame", placed)
    except ui.Failure:
        form = seen.get("Windows") or {}
        raise ui.Failure(f"the frame: expected {outer}, its client area the X window; Windows "
                         f"has {form.get('window')} with the client area {form.get('client')}, "
                         f"the X window is {seen.get('X')}") from None


def controls(form):
    """The form's controls by name, from the probe's children: labels and buttons by their
    text, the fields by place (Zahl_a left of Zahl_b, both above Ergebnis)."""
    found = {}
    fields = sorted((rect for kind, rect, _ in form["children"] if kind == "Edit"),
                    key=lambda rect: (rect[1], rect[0]))
    for name, rect in zip(("Zahl_a", "Zahl_b", "Ergebnis"), fields):
        found[name] = rect
    for kind, rect, text in form["children"]:
        for name, wanted in TEXTS.items():
            if kind == CLASSES[ui.LAYOUT[name][0]] and text == wanted:
                found[name] = rect
    missing = set(ui.LAYOUT) - set(found)
    if missing:
        raise ui.Failure(f"no window for {sorted(missing)} among {form['children']}")
    return found


def scaled(rect, scale):
    return tuple(value * scale for value in rect)


def check_layout_at_96(found):
    for name, (kind, designed) in ui.LAYOUT.items():
        if kind == "label":
            # Placed as designed; as high as Tahoma's lines, as wide as its text (the long
            # label's text is wider in Wine's Tahoma).
            ui.expect(f"{name}'s place and height", (found[name][:2], found[name][3]),
                      (designed[:2], designed[3]))
        else:
            ui.expect(f"{name}'s place and size", found[name], designed)
    ui.expect("Label2's size, in Tahoma", found["Label2"][2:], ui.LAYOUT["Label2"][1][2:])


def near_twice(small, large):
    return abs(large - 2 * small) <= 2 + TEXT_TOLERANCE * 2 * small


def check_layout_at_192(found, at_96):
    for name, (kind, designed) in ui.LAYOUT.items():
        if kind == "label":
            ui.expect(f"{name}'s place at 192 dpi", found[name][:2], scaled(designed[:2], 2))
            small, large = at_96[name][2:], found[name][2:]
            if not all(map(near_twice, small, large)):
                raise ui.Failure(f"{name} at 192 dpi is {large[0]}x{large[1]}, not twice "
                                 f"{small[0]}x{small[1]}: its font is not doubled")
        else:
            ui.expect(f"{name}'s place and size at 192 dpi", found[name], scaled(designed, 2))


def screenshot(window):
    """The X window's pixels: width, height and rows of RGB bytes."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=ui.TIMEOUT).stdout
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ui.Failure(f"the screenshot is no 8-bit PPM: {data[:20]!r}")
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][:width * height * 3]


# The controls whose text is dark on light at start (Zahl_a's is selected), and how far in from
# each side their text lies, at 96 dpi: buttons keep their edges free, fields their arrows too.
INKED = {"Label1": (0, 0, 0, 0), "Label2": (0, 0, 0, 0),
         "Button1": (4, 4, 4, 4), "Button2": (4, 4, 4, 4),
         "Zahl_b": (4, 4, ARROW_WIDTH + 4, 4), "Ergebnis": (4, 4, ARROW_WIDTH + 4, 4)}


def text_sizes(window, found, scale):
    """The width and height of the dark pixels in each control of INKED: its text as drawn."""
    width, _, pixels = screenshot(window)
    sizes = {}
    for name, (left_in, top_in, right_in, bottom_in) in INKED.items():
        left, top, w, h = found[name]
        xs, ys = [], []
        for y in range(top + top_in * scale, top + h - bottom_in * scale):
            row = pixels[(y * width) * 3:(y * width + width) * 3]
            for x in range(left + left_in * scale, left + w - right_in * scale):
                if max(row[x * 3:x * 3 + 3]) < 128:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        sizes[name] = (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    return sizes


def drawn_text_sizes(window, found, scale):
    """The text sizes once the window is drawn: two screenshots alike, every text inked."""
    last = [None]

    def settled():
        sizes = text_sizes(window, found, scale)
        same = sizes is not None and sizes == last[0]
        last[0] = sizes
        return sizes if same else None

    return ui.poll("the window's texts to be drawn", settled)


def check_fonts_doubled(at_96, at_192):
    for name in INKED:
        small, large = at_96[name], at_192[name]
        if not all(map(near_twice, small, large)):
            raise ui.Failure(f"{name}'s text at 192 dpi is {large[0]}x{large[1]} pixels, not "
                             f"twice {small[0]}x{small[1]}: its font is not doubled")


class Program:
    """One ggt.exe, its main window, and the hidden application window that carries the
    taskbar button."""

    def __init__(self, process, window, scale=1):
        self.process = process
        self.form = ui.Form1(window, scale, windows_clipboard_holds, windows_focus_on)
        self.application = set(ui.run("xdotool", "search", "--all", "--pid", str(process.pid),
                                      "--name", "^ggt$").split())

    def error_box(self):
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                              str(self.process.pid), "--name", "^ggt$"],
                             capture_output=True, text=True).stdout
        boxes = set(out.split()) - self.application
        return boxes.pop() if boxes else None


def check_error_box(_box):
    boxes = [found for found in windows("ggt") if found["owner"] == "Form1"]
    ui.expect("error boxes owned by Form1", len(boxes), 1)
    box = boxes[0]
    texts = sorted(text for kind, _, text in box["children"] if kind == "Static" and text)
    ui.expect("the error box's text", texts, [ui.OVERFLOW_TEXT])
    buttons = [text for kind, _, text in box["children"] if kind == "Button"]
    ui.expect("the error box's buttons", buttons, ["OK"])
    # The system's own box, read as the system reads it: its text and its button.
    read = [{name for _, _, _, name, _ in objects} for objects in accessible_windows("ggt")]
    ui.expect("error boxes a screen reader reads with the text and OK",
              sum(1 for names in read if {ui.OVERFLOW_TEXT, "OK"} <= names), 1)
    ui.expect("Form1 taking input while its box is open", form_window()["enabled"], False)


def check_taskbar(program, window):
    """One taskbar button, the application window's, labelled with the title and showing the
    program's icon."""
    state = lambda xid: ui.run("xprop", "-id", xid, "-notype", "_NET_WM_STATE")
    if "_NET_WM_STATE_SKIP_TASKBAR" not in state(window):
        raise ui.Failure(f"Form1 has a taskbar button of its own: {state(window).strip()}")
    labelled = [xid for xid in program.application
                if "_NET_WM_STATE_SKIP_TASKBAR" not in state(xid)]
    ui.expect("windows with a taskbar button labelled ggt", len(labelled), 1)
    ui.check_icon(labelled[0])


def calculate_and_close():
    """At 96 dpi: frame, caption, icon, layout, the calculations and the error box; Schließen."""
    process, window = ui.start()
    with ui.ended(process):
        form = wait_for_frame(window, OUTER_96)
        program = Program(process, window)
        check_taskbar(program, window)
        ui.check_icon(window)
        found = controls(form)
        check_layout_at_96(found)
        text_96 = drawn_text_sizes(window, found, 1)
        check_accessible({"Zahl a": "0", "Zahl b": "0", "Ergebnis": "0"}, "Zahl a")

        ui.calculate_typed_at_start(program.form)
        a, b, result = ui.CALCULATIONS[0]
        # Reading Zahl_a last has left the focus there.
        check_accessible({"Zahl a": a, "Zahl b": b, "Ergebnis": result}, "Zahl a")
        ui.calculate_the_overflow(program.form, program.error_box, check_error_box)
        ui.expect("Form1 taking input after its box has closed", form_window()["enabled"], True)
        ui.calculate_the_rest(program.form)

        program.form.click(ui.BUTTON2)
        ui.expect_clean_exit(process, "Schließen")
    return found, text_96


def doubled_at_192(layout_96, text_96):
    """At 192 dpi: the layout and its fonts twice as large, and still working."""
    ui.run("wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
           "/t", "REG_DWORD", "/d", "192", "/f")
    process, window = ui.start()
    with ui.ended(process):
        form = wait_for_frame(window, OUTER_192)
        found = controls(form)
        check_layout_at_192(found, layout_96)
        check_fonts_doubled(text_96, drawn_text_sizes(window, found, 2))

        program = Program(process, window, scale=2)
        ui.calculate_typed_at_start(program.form)
        program.form.click(ui.BUTTON2)
        ui.expect_clean_exit(process, "Schließen at 192 dpi")


def keyboard_on(window):
    """Waits until Form1 has the keyboard: Windows has made it the active window, its focus in
    Zahl_a, and the window manager has given its X window the keyboard. Wine makes the form
    active as it shows it, before the window manager has it: until then the X server sends
    the keys to the window manager's own window, and Alt+F4 closes no client."""
    windows_focus_on("Zahl_a", 1)
    ui.poll("the X keyboard focus on Form1", lambda: (ui.focused_window() or [None])[0] == window)


def keys_the_moment_it_is_active():
    """Keys sent the moment Form1 has the keyboard reach it: digits typed at once replace
    Zahl_a's 0; in another start, Alt+F4 at once ends the program. (That the taskbar button's
    window is shown before the form, without which the window manager gives the form no
    keyboard, the Win32 suite checks.)"""
    typed = ui.CALCULATIONS[0][0]
    process, window = ui.start()
    with ui.ended(process):
        keyboard_on(window)
        ui.type_text(typed)
        form = ui.Form1(window, 1, windows_clipboard_holds, windows_focus_on)
        ui.expect("Zahl_a typed into the moment Form1 was active", form.read(ui.ZAHL_A), typed)
        form.click(ui.BUTTON2)
        ui.expect_clean_exit(process, "Schließen")
    process, window = ui.start()
    with ui.ended(process):
        keyboard_on(window)
        ui.keys("alt+F4")
        ui.expect_clean_exit(process, "Alt+F4 the moment Form1 was active")


@contextlib.contextmanager
def private_prefix(source):
    """A copy of the prefix at source, with a Wine server of its own, for the time of the
    block: every Wine command in it, the server's end included, is the copy's."""
    parent = os.path.dirname(os.path.abspath(source))
    prefix = tempfile.mkdtemp(prefix="wineprefix-e2e-", dir=parent)
    os.environ.update(WINEPREFIX=prefix, WINEDEBUG="-all")
    try:
        # Hard links for the prefix's files, which nothing here changes; a copy of the
        # registry, which the run does change.
        subprocess.run(["cp", "-al", source + "/.", prefix], check=True)
        for name in os.listdir(prefix):
            if name.endswith(".reg"):
                os.unlink(os.path.join(prefix, name))
                shutil.copy2(os.path.join(source, name), os.path.join(prefix, name))
        yield prefix
    finally:
        subprocess.run(["wineserver", "-k"], capture_output=True)
        subprocess.run(["wineserver", "-w"], capture_output=True)
        shutil.rmtree(prefix, ignore_errors=True)


def main():
    source_prefix, ggt_exe, probe_exe, accessibility_probe_exe = sys.argv[1:5]
    use(ggt_exe, probe_exe, accessibility_probe_exe)
    try:
        with private_prefix(source_prefix):
            layout_96, text_96 = calculate_and_close()
            keys_the_moment_it_is_active()
            for how in ui.CLOSINGS:
                process, window = ui.start()
                with ui.ended(process):
                    wait_for_frame(window, OUTER_96)
                    ui.close_by_window_manager(how, process, window)
            doubled_at_192(layout_96, text_96)
    except (ui.Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
