#!/usr/bin/python3
"""Drives the page in a real browser as a user would, with W3C input actions: the behaviour rows
every lane replays (rows.py, a case for each table), the cases of the Linux end-to-end run, and
the page's own (ending, starting offline; in Chromium the accessibility tree and an input
method's text).

Usage (as CTest runs it): with-loopback-only /usr/bin/python3 drive_web.py BROWSER SITE FIXTURE
BROWSER is chromium or firefox; SITE the folder make web builds (build-web/site), FIXTURE the
page of a form for what the program's window cannot show (build-web/fixture). One browser
start per run: the cases run one after another in one window, the page reloaded between them.
GGT_E2E_TIMEOUT sets the seconds each wait may take (default 10); GGT_WEB_CASES, a list of
names separated by commas (arrows,offline,rows_typing), runs only those cases.
"""

import contextlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browsers  # noqa: E402
import rows  # noqa: E402
from page import PRESS, RELEASE, Failure, Page, Server, expect, move, pause, pointer  # noqa: E402

# The cases every lane drives through the real window (tests/app/cases.json).
with open(os.path.join(HERE, "..", "app", "cases.json"), encoding="utf-8") as cases_file:
    SHARED = json.load(cases_file)
# (Zahl a, Zahl b, Ergebnis) in the order they run; the first is typed at start.
CALCULATIONS = tuple((row["Zahl_a"], row["Zahl_b"], row["Ergebnis"])
                     for row in SHARED["calculations"])
OVERFLOW = (SHARED["overflow"]["Zahl_a"], SHARED["overflow"]["Zahl_b"])
OVERFLOW_TEXT = SHARED["overflow"]["text"]
FRAME = tuple(SHARED["frame"])
LAYOUT = {name: (control["kind"], tuple(control["bounds"]))
          for name, control in SHARED["layout"].items()}
# Each control's text (a field's is its value, so none) and its font: face and pixel height.
FACES = {name: (control.get("text"), control["font"])
         for name, control in SHARED["layout"].items()}
# What typing into a field lets through; other texts are pasted.
TYPABLE = frozenset("0123456789+-")

# Long enough for the first repeat, 400 ms after the press, and a few after it.
HOLD_MS = 1000
FIRST_REPEAT_MS = 400
REPEAT_MS = 100
# A timer may fire this much before its time by the page's clock, which is coarse in Firefox.
TIMER_EARLY_MS = 2
HOLD_ATTEMPTS = 3
# A phone's screen, upright: its size in CSS pixels, and its density.
PHONE = ((390, 844), 3)
# A tap: the finger down and up again at once.
TAP_MS = 50
# 2147483647 as the single-precision float nearest to it.
SINGLE_INT32_MAX = struct.unpack("f", struct.pack("f", 2147483647))[0]


def enter(page, name, text):
    """Types the text over the field's, or pastes it where typing would drop some of it."""
    if set(text) <= TYPABLE:
        page.replace(name, text)
    else:
        page.paste(name, text)


def calculate(page, a, b):
    enter(page, "Zahl a", a)
    enter(page, "Zahl b", b)
    page.click_button("Berechnen")


def case_start(page):
    """All three fields show 0; calculating then writes 0."""
    for name in ("Zahl a", "Zahl b", "Ergebnis"):
        expect(f"{name} at start", page.text(name), "0")
    page.click_button("Berechnen")
    expect("Ergebnis for 0 and 0", page.text("Ergebnis"), "0")


def case_layout(page):
    """The tab's title; the window at its place and outer size on the page, the controls at
    theirs in its client area, in CSS pixels; labels as high as Tahoma's line and as wide as
    their text; the controls' texts and fonts as designed."""
    expect("the tab's title", page.call("() => document.title"), "ggt")
    found = page.call("""async (names) => {
        await document.fonts.ready;
        const box = (el) => { const r = el.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height].map(Math.round); };
        const client = document.getElementById(names[0]).parentElement;
        const origin = client.getBoundingClientRect();
        const at = (el) => { const [l, t, w, h] = box(el);
            return [l - Math.round(origin.left + client.clientLeft),
                    t - Math.round(origin.top + client.clientTop), w, h]; };
        let form = caption("Form1"); while (form && !form.contains(client))
            form = form.parentElement;
        return {form: form && box(form), controls: Object.fromEntries(names.map((n) =>
            [n, document.getElementById(n) && at(document.getElementById(n))]))};
    }""", list(LAYOUT))
    expect("Form1's place and outer size", tuple(found["form"] or ()), FRAME)
    for name, (kind, designed) in LAYOUT.items():
        bounds = tuple(found["controls"][name] or ())
        if kind == "label":
            # As high as Tahoma's line at 27 pixels, as the desktop measures it.
            expect(f"{name}'s place and height", (bounds[:2], bounds[3:]),
                   (designed[:2], designed[3:]))
        else:
            expect(f"{name}'s place and size", bounds, designed)
    expect("Label2's size, in Tahoma", tuple(found["controls"]["Label2"][2:]),
           LAYOUT["Label2"][1][2:])
    shown = page.call("""(names) => Object.fromEntries(names.map((name) => {
        const el = document.getElementById(name); const style = getComputedStyle(el);
        return [name, [el.tagName === "INPUT" ? null : el.textContent,
                       [style.fontFamily.split(",")[0].trim().replace(/^["']|["']$/g, ""),
                        parseFloat(style.fontSize)]]]; }))""", list(FACES))
    for name, (text, font) in FACES.items():
        expect(f"{name}'s text and font", (shown[name][0], tuple(shown[name][1])),
               (text, tuple(font)))


def case_calculations(page):
    """The shared calculations: the first typed at start into the focused Zahl a and after Tab
    into Zahl b, the rest typed or pasted; the fields keep their text."""
    a, b, result = CALCULATIONS[0]
    page.type(a)
    page.keys(browsers.TAB)
    page.type(b)
    page.click_button("Berechnen")
    expect(f"Ergebnis for {a} and {b}", page.text("Ergebnis"), result)
    expect("focus after a click on Berechnen", page.focused(), "Berechnen")
    for a, b, result in CALCULATIONS[1:]:
        calculate(page, a, b)
        expect(f"Ergebnis for {a} and {b}", page.text("Ergebnis"), result)
        expect("Zahl a after calculating", page.text("Zahl a"), a)
        expect("Zahl b after calculating", page.text("Zahl b"), b)


def case_overflow(page):
    """Both orders: the error box, an alert dialog captioned ggt with a stop icon and one OK,
    over a window that takes no input; it closes with OK (a click, Enter) or its caption's close
    box; Ergebnis keeps its text and the program runs on."""
    calculate(page, "12", "-18")
    for (a, b), close_with in ((OVERFLOW, "click"), (OVERFLOW[::-1], "Enter"),
                               (OVERFLOW, "close box")):
        calculate(page, a, b)
        box = page.poll("the error box", """() => { const d = dialog(); if (!d) return null;
            const title = caption("ggt");
            const bar = title && title.parentElement;
            const calculate = middle(button("Berechnen"));
            return {text: d.textContent, role: d.getAttribute("role"),
                    caption: title !== null && d.contains(title),
                    icon: d.querySelector("svg, img, canvas") !== null,
                    buttons: [...d.querySelectorAll('button, [role="button"]')]
                        .filter((el) => !bar || !bar.contains(el))
                        .map((el) => el.textContent.trim()),
                    reachable: button("Berechnen").contains(
                        document.elementFromPoint(...calculate))}; }""")
        if OVERFLOW_TEXT not in box["text"]:
            raise Failure(f"error box text: {box['text']!r} lacks {OVERFLOW_TEXT!r}")
        expect("error box role", box["role"], "alertdialog")
        expect("error box caption ggt", box["caption"], True)
        expect("error box's stop icon", box["icon"], True)
        expect("error box's buttons", box["buttons"], ["OK"])
        expect("Berechnen under the error box reachable by the pointer", box["reachable"], False)
        if close_with == "click":
            # A click on the window does nothing while the box is open.
            page.click_button("Berechnen")
            expect("error box after a click on the window",
                   page.call("() => dialog() !== null"), True)
            # As on the desktop, a press on the window or in the box beside OK leaves the
            # focus on OK.
            expect("focus after a click on the window under the error box", page.focused(),
                   "OK")
            page.click_at(page.call("""(text) => middle([...dialog().querySelectorAll("*")]
                .find((el) => el.children.length === 0 && el.textContent.includes(text)))""",
                                    OVERFLOW_TEXT))
            expect("focus after a click on the error box's text", page.focused(), "OK")
            # OK is the box's one control: Tab and Shift+Tab leave the focus on it.
            for name, key in (("Tab", browsers.TAB), ("Shift+Tab", (browsers.SHIFT, browsers.TAB))):
                page.keys(key)
                expect(f"focus after {name} in the error box", page.focused(), "OK")
            page.click_button("OK")
        elif close_with == "Enter":
            # The box has the focus: Enter presses its OK.
            page.keys(browsers.ENTER)
        else:
            point = page.call("""() => { let bar = caption("ggt").parentElement;
                const boxes = bar.querySelectorAll('button, [role="button"]');
                return boxes.length ? middle(boxes[boxes.length - 1]) : null; }""")
            if point is None:
                raise Failure("no close box on the error box's caption bar")
            page.click_at(point)
        page.poll(f"the error box to close with {close_with}", "() => dialog() === null")
        expect(f"Ergebnis after the overflow of {a} and {b}", page.text("Ergebnis"), "-6")
    calculate(page, "12", "18")
    expect("Ergebnis after the error boxes", page.text("Ergebnis"), "6")


def case_step_keys(page):
    """Up and Down step Ergebnis too, a spin field as the operands are (the shared stepping
    rows work Zahl_a); calculating then writes over the stepped text."""
    page.replace("Ergebnis", "2147483647")
    page.keys(browsers.UP)
    expect("Ergebnis showing 2147483647 after Up", page.text("Ergebnis"), "-2147483648")
    page.keys(browsers.DOWN, browsers.DOWN)
    expect("Ergebnis after Down twice", page.text("Ergebnis"), "2147483646")
    page.replace("Zahl a", "0")
    page.replace("Zahl b", "0")
    page.click_button("Berechnen")
    expect("Ergebnis after calculating over a stepped Ergebnis", page.text("Ergebnis"), "0")


def _watch_pointer(page):
    page.call("""() => { window.ggtE2EPointer = [];
        for (const type of ["pointerdown", "pointerup"])
            window.addEventListener(type, (e) => window.ggtE2EPointer.push(e.timeStamp), true);
        return true; }""")


def _watch_steps(page, name):
    """Times each text the program gives the field, and each press, on the page's clock."""
    page.call("""(name) => { const el = spinbutton(name);
        const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
        window.ggtE2ESteps = [];
        Object.defineProperty(el, "value", {configurable: true,
            get() { return value.get.call(this); },
            set(text) { window.ggtE2ESteps.push(performance.now()); value.set.call(this, text); }});
        window.addEventListener("pointerdown",
                                () => { window.ggtE2EPressedAt = performance.now(); }, true);
        return true; }""", name)


def case_arrows(page):
    """A press on an arrow moves the focus into its field; the step comes on the release over
    the arrow, none when released elsewhere; held, it repeats from 400 ms every 100 ms."""
    up = page.field_points("Zahl b")["up"]
    down = page.field_points("Zahl b")["down"]
    expect("focus before", page.focused(), "Zahl a")
    page.browser.actions(pointer(move(up), PRESS, RELEASE))
    expect("Zahl b after a click on its up arrow", page.text("Zahl b"), "1")
    expect("focus after the click on Zahl b's arrow", page.focused(), "Zahl b")
    page.browser.actions(pointer(move(down), PRESS, RELEASE))
    page.browser.actions(pointer(move(down), PRESS, RELEASE))
    expect("Zahl b after two clicks on its down arrow", page.text("Zahl b"), "-1")

    # Pressed, then moved off and held there: the focus comes with the press; no step on the
    # press, no repeat away from the arrow, none on the release.
    page.click_field("Zahl a")
    page.browser.actions(pointer(move(up), PRESS, move(page.field_points("Zahl b")["text"])),
                         release=False)
    expect("focus while Zahl b's arrow is held", page.focused(), "Zahl b")
    page.browser.actions(pointer(pause(HOLD_MS), RELEASE))
    expect("Zahl b after a press released off its arrow", page.text("Zahl b"), "-1")

    _hold_repeats(page, lambda up: page.browser.actions(pointer(move(up), PRESS, pause(HOLD_MS),
                                                               RELEASE)))


def _hold_repeats(page, hold):
    """Holds Zahl b's up arrow with hold(point): one step on the release, and the repeats, the
    first 400 ms after the press, then every 100 ms. A busy machine can only make fewer, and
    later: the page's clock times the press and each step, and a hold whose first repeat came
    100 ms late or more is tried again."""
    up = page.field_points("Zahl b")["up"]
    _watch_pointer(page)
    _watch_steps(page, "Zahl b")
    for attempt in range(1, HOLD_ATTEMPTS + 1):
        page.replace("Zahl b", "0")
        page.call("() => { window.ggtE2EPointer = []; window.ggtE2ESteps = []; return true; }")
        hold(up)
        stepped = int(page.text("Zahl b"))
        down_at, up_at = page.call("() => window.ggtE2EPointer")[-2:]
        held = up_at - down_at
        most = 1 + 1 + int((held - 400) // 100)
        if not 3 <= stepped <= most:
            raise Failure(f"held {held:.0f} ms on the up arrow, Zahl b stepped {stepped} times; "
                          f"expected 3 to {most}")
        pressed_at, steps = page.call("() => [window.ggtE2EPressedAt, window.ggtE2ESteps]")
        first = steps[0] - pressed_at
        if first < FIRST_REPEAT_MS - TIMER_EARLY_MS:
            raise Failure(f"first repeat {first:.0f} ms after the press on the up arrow; "
                          f"expected {FIRST_REPEAT_MS}")
        if first < FIRST_REPEAT_MS + REPEAT_MS:
            break
        if attempt == HOLD_ATTEMPTS:
            raise Failure(f"first repeat {first:.0f} ms after the press on the up arrow in each "
                          f"of {HOLD_ATTEMPTS} holds; expected {FIRST_REPEAT_MS}")


def _tap(page, point):
    page.browser.touch(move(point), PRESS, pause(TAP_MS), RELEASE)


# What an arrow looks like: where its pushed look can differ from its raised one.
_LOOKS = """(name) => { const el = spinbutton(name);
    const arrows = [...el.parentElement.children].filter((child) => child !== el);
    const look = (arrow) => { const style = getComputedStyle(arrow);
        return ["borderTopStyle", "borderBottomStyle", "borderTopColor", "borderBottomColor",
                "backgroundColor", "backgroundImage", "boxShadow", "transform"]
            .map((property) => style[property]).join(" "); };
    const [up, down] = arrows.sort((a, b) =>
        a.getBoundingClientRect().top - b.getBoundingClientRect().top);
    return {up: look(up), down: look(down)}; }"""


def _watch_values(page, name):
    """Notes each text the program gives the field, and the pointer each press is made with."""
    page.call("""(name) => { const el = spinbutton(name);
        const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
        window.ggtE2EValues = [];
        Object.defineProperty(el, "value", {configurable: true,
            get() { return value.get.call(this); },
            set(text) { window.ggtE2EValues.push(text); value.set.call(this, text); }});
        addEventListener("pointerdown", (e) => { window.ggtE2EPointerId = e.pointerId; }, true);
        return true; }""", name)


def case_arrow_holds(page):
    """A held arrow looks pushed and the other raised; a second pointer's press on the other
    arrow ends the first hold, whose arrow rises and steps no more; a hold whose pointer
    capture is lost ends too, stepping nothing more."""
    try:
        up, down = (page.field_points("Zahl b")[k] for k in ("up", "down"))
        raised = page.call(_LOOKS, "Zahl b")
        expect("Zahl b's arrows, raised, look alike", raised["up"], raised["down"])
        _watch_values(page, "Zahl b")
        # The capture a press takes holds from the pointer's next event.
        page.browser.actions(pointer(move(up), PRESS, move((up[0], up[1] + 1))), release=False)
        held = page.call(_LOOKS, "Zahl b")
        if held["up"] == raised["up"]:
            raise Failure(f"Zahl b's up arrow, held, looks as raised: {held['up']!r}")
        expect("Zahl b's down arrow while the up arrow is held", held["down"], raised["down"])
        # The capture lost, the hold ends: the arrow rises, and neither the timer nor the release
        # steps any more.
        page.call("""(point) => { document.elementFromPoint(...point)
            .releasePointerCapture(window.ggtE2EPointerId); return true; }""", up)
        # The loss is told with the pointer's next event.
        page.browser.actions(pointer(move(up)), release=False)
        steps = len(page.call("() => window.ggtE2EValues"))
        expect("Zahl b's up arrow after its capture is lost", page.call(_LOOKS, "Zahl b")["up"],
               raised["up"])
        page.browser.actions(pointer(pause(HOLD_MS), RELEASE))
        expect("Zahl b's steps after the capture was lost and the release",
               page.call("() => window.ggtE2EValues")[steps:], [])

        # A finger presses the down arrow while the up arrow is held by the pointer: the down
        # arrow's hold replaces the up arrow's, which rises and steps no more, the pointer still
        # on it, not even on its release.
        page.replace("Zahl b", "0")
        page.call("() => { window.ggtE2EValues = []; return true; }")
        finger = {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                  "actions": [pause(0), pause(0), move(down), PRESS, pause(HOLD_MS), RELEASE]}
        page.browser.actions(pointer(move(up), PRESS, move((up[0], up[1] + 1))), finger,
                             release=False)
        page.poll("Zahl b's down arrow raised after the finger's release",
                  lambda: page.call(_LOOKS, "Zahl b")["down"] == raised["down"])
        expect("Zahl b's up arrow, still under the pointer, after the finger's press",
               page.call(_LOOKS, "Zahl b")["up"], raised["up"])
        page.browser.actions(pointer(pause(HOLD_MS // 2), RELEASE))
        values = [int(v) for v in page.call("() => window.ggtE2EValues")]
        if not values:
            raise Failure("Zahl b never stepped while the finger held its down arrow")
        expect("Zahl b's texts while the finger held the down arrow, and after",
               values, list(range(-1, -len(values) - 1, -1)))
    finally:
        # Nothing held into the next case, whatever happened here.
        page.browser.actions(pointer(pause(0)))


# The window's place and size on the page, and the page's.
_WINDOW = """() => { const r = caption("Form1").closest("[role=group]").getBoundingClientRect();
    const page = document.documentElement;
    return {window: [r.left, r.top, r.width, r.height].map(Math.round),
            page: [page.clientWidth, page.clientHeight]}; }"""


def _drag(page, start, by):
    page.browser.actions(pointer(move(start), PRESS, move((start[0] + by[0] // 2,
                                                          start[1] + by[1] // 2)),
                                 move((start[0] + by[0], start[1] + by[1])), RELEASE))


def case_window_frame(page):
    """The caption bar moves the window, but never above the page, where the caption could no
    longer be taken hold of; a double click on the caption maximises the window to the page,
    and another gives it its place and size back."""
    at = page.call(_WINDOW)["window"]
    grip = page.call("""() => { const r = caption("Form1").getBoundingClientRect();
        return [Math.round(r.left + 10), Math.round(r.top + r.height / 2)]; }""")
    _drag(page, grip, (30, 20))
    moved = [at[0] + 30, at[1] + 20] + at[2:]
    expect("the window after its caption was dragged by 30, 20", page.call(_WINDOW)["window"],
           moved)
    grip = [grip[0] + 30, grip[1] + 20]
    # To the page's top edge: the window would go above it by where the caption was held.
    _drag(page, grip, (0, -grip[1]))
    expect("the window's top after its caption was dragged to the page's top edge",
           page.call(_WINDOW)["window"][1], 0)
    _drag(page, [grip[0], grip[1] - moved[1]], (0, moved[1]))
    expect("the window after its caption was dragged back down", page.call(_WINDOW)["window"],
           moved)
    # Each row's clicks after a click in a field, so that none makes a double click with the
    # row before.
    for clicks, expected in ((1, moved), (2, None), (1, None), (2, moved)):
        page.click_field("Zahl a")
        page.browser.actions(pointer(move(page.call("() => middle(caption('Form1'))")),
                                     *(PRESS, RELEASE) * clicks))
        shown = page.call(_WINDOW)
        expected = expected or [0, 0] + shown["page"]
        expect(f"the window after {clicks} click(s) on its caption", shown["window"], expected)


def case_tab_walk_passes(page):
    """The tab walk passes a control that cannot take the focus, hidden or disabled, both ways."""
    for how, script in (("hidden", "el.style.display = 'none'"),
                        ("disabled", "el.disabled = true")):
        page.restart()
        page.call("() => { const el = button('Berechnen'); %s; return true; }" % script)
        page.click_field("Zahl b")
        page.keys(browsers.TAB)
        expect(f"focus after Tab from Zahl b past Berechnen, {how}", page.focused(), "Ergebnis")
        page.keys((browsers.SHIFT, browsers.TAB))
        expect(f"focus after Shift+Tab from Ergebnis past Berechnen, {how}", page.focused(),
               "Zahl b")
        page.keys(browsers.TAB, browsers.TAB)
        expect(f"focus after Tab twice from Zahl b past Berechnen, {how}", page.focused(),
               "Schließen")


def case_field_values(page):
    """What a screen reader reads of a field: its text as the value text, and the number it
    stands for as the value, none where the text is no number; both follow every change, by
    typing, pasting, stepping or the program."""
    described = """(name) => { const el = spinbutton(name);
        return [el.getAttribute("aria-valuetext"), el.getAttribute("aria-valuenow")]; }"""
    for what, change, name, expected in (
            ("typed", lambda: page.replace("Zahl a", "42"), "Zahl a", ["42", "42"]),
            ("a character taken", lambda: page.keys(browsers.BACKSPACE), "Zahl a", ["4", "4"]),
            ("pasted", lambda: page.paste("Zahl a", "abc"), "Zahl a", ["abc", None]),
            ("a digit typed after the letters", lambda: page.type("7"), "Zahl a", ["abc7", None]),
            ("stepped", lambda: page.keys(browsers.UP), "Zahl a", ["1", "1"]),
            ("pasted hexadecimal", lambda: page.paste("Zahl b", "$2A"), "Zahl b", ["$2A", "42"]),
            ("calculated", lambda: page.click_button("Berechnen"), "Ergebnis", ["1", "1"]),
            ("typed over by a sign", lambda: page.replace("Zahl b", "-"), "Zahl b", ["-", None])):
        change()
        expect(f"{name} described after {what}", page.call(described, name), expected)


def case_error_box(page):
    """The error box is centred over the window and modal: a press anywhere on the window
    beside it, on a field, an arrow or Schließen, does nothing, and keys go to its OK; a press
    anywhere in the box beside OK leaves the focus on OK, which never gives it up meanwhile."""
    calculate(page, *OVERFLOW)
    page.poll("the error box", "() => dialog() !== null")
    places = page.call("""() => { const box = dialog(), r = box.getBoundingClientRect();
        const frame = caption("Form1").closest("[role=group]").getBoundingClientRect();
        const inBox = ([x, y]) => x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        const field = spinbutton("Zahl b").getBoundingClientRect();
        const window = {"Zahl b's text": [Math.round(field.left + 20),
                                          middle(spinbutton("Zahl b"))[1]],
                        "Zahl b's up arrow": [Math.round(field.right - 8),
                                              Math.round(field.top + field.height / 4)],
                        "Schließen": middle(button("Schließen")),
                        "the close box": middle(closeBox())};
        const ok = button("OK").getBoundingClientRect();
        const inside = {"the text": middle([...box.querySelectorAll("*")].find((el) =>
                            el.children.length === 0 && el.textContent.includes("überlauf"))),
                        "the icon": middle(box.querySelector("svg, img, canvas")),
                        "the caption": middle(caption("ggt")),
                        "the frame's corner": [Math.round(r.left + 2), Math.round(r.bottom - 2)],
                        "beside OK": [Math.round(ok.right + 8),
                                      Math.round(ok.top + ok.height / 2)]};
        return {box: [r.left + r.width / 2, r.top + r.height / 2],
                window: [frame.left + frame.width / 2, frame.top + frame.height / 2],
                beside: Object.fromEntries(Object.entries(window).filter(([, p]) => !inBox(p))),
                inside}; }""")
    for axis, box, window in zip("xy", places["box"], places["window"]):
        if abs(box - window) > 1:
            raise Failure(f"the error box's centre at {axis} {box}, the window's at {window}")
    if not places["beside"]:
        raise Failure("the error box covers all of the window's controls")
    # OK keeps the focus throughout, never giving it up even for a moment, which a screen
    # reader would tell.
    page.call("""() => { window.ggtE2ELeft = [];
        button("OK").addEventListener("blur", (e) => window.ggtE2ELeft.push(
            e.relatedTarget ? e.relatedTarget.tagName : null)); return true; }""")
    for place, point in places["beside"].items():
        page.click_at(point)
        page.type("5")
        expect(f"focus after a press on {place} under the error box", page.focused(), "OK")
        expect(f"Zahl b after a press on {place} under the error box and typing",
               page.text("Zahl b"), OVERFLOW[1])
        expect(f"the window after a press on {place} under the error box",
               page.call("() => caption('Form1') !== null && dialog() !== null"), True)
    for place, point in places["inside"].items():
        page.click_at(point)
        expect(f"focus after a press on the error box's {place}", page.focused(), "OK")
    expect("where OK's focus went meanwhile", page.call("() => window.ggtE2ELeft"), [])
    page.keys(browsers.ENTER)
    page.poll("the error box to close", "() => dialog() === null")



# The caption bar's colours: its background and its text's.
_CAPTION_LOOK = """(text) => { const label = caption(text);
    let bar = label;
    while (bar && getComputedStyle(bar).backgroundImage === "none") bar = bar.parentElement;
    const look = getComputedStyle(bar || label);
    return [look.backgroundImage, look.backgroundColor, getComputedStyle(label).color]; }"""


def case_owner_inactive(page):
    """While the error box is open the window beneath it is inactive: its caption bar looks as
    an inactive window's, unlike the box's, and active again once the box has closed."""
    active = page.call(_CAPTION_LOOK, "Form1")
    calculate(page, *OVERFLOW)
    page.poll("the error box", "() => dialog() !== null")
    expect("the error box's caption bar, the active window's", page.call(_CAPTION_LOOK, "ggt"),
           active)
    if page.call(_CAPTION_LOOK, "Form1") == active:
        raise Failure(f"the window's caption bar under the error box looks active: {active}")
    page.keys(browsers.ENTER)
    page.poll("the error box to close", "() => dialog() === null")
    expect("the window's caption bar once the box has closed", page.call(_CAPTION_LOOK, "Form1"),
           active)


# The texts on the page outside the fields that the selection takes in, in part or whole.
_SELECTED_TEXTS = """() => { const selection = getSelection();
    return [...document.querySelectorAll("body *")].filter((el) => el.children.length === 0
        && !["INPUT", "SCRIPT", "STYLE"].includes(el.tagName) && el.textContent.trim()
        && el.getClientRects().length > 0 && selection.containsNode(el, true))
        .map((el) => el.textContent.trim()); }"""


def case_select_only_fields(page):
    """As on the desktop, only a field's text can be selected: a select-all on a button or on
    the error box's OK, or a drag from the desktop over the window, selects no label's,
    button's or caption's text."""
    page.keys(browsers.TAB, browsers.TAB)
    expect("the focus after Tab twice", page.focused(), "Berechnen")
    page.keys((browsers.CONTROL, "a"))
    expect("the texts selected by Ctrl+A on Berechnen", page.call(_SELECTED_TEXTS), [])
    points = page.call("""() => { const label = caption("größter gemeinsamer Teiler von:");
        const r = label.getBoundingClientRect();
        const frame = caption("Form1").closest("[role=group]").getBoundingClientRect();
        const y = Math.round(r.top + r.height / 2);
        return [[Math.round(frame.left - 12), y], [Math.round(r.left + r.width / 2), y],
                [Math.round(r.right - 4), y]]; }""")
    if points[0][0] < 1:
        raise Failure(f"no desktop left of the window to drag from: {points[0]}")
    page.browser.actions(pointer(move(points[0]), PRESS, move(points[1]), move(points[2]), RELEASE))
    expect("the texts selected by a drag from the desktop over the label",
           page.call(_SELECTED_TEXTS), [])
    calculate(page, *OVERFLOW)
    page.poll("the error box", "() => dialog() !== null")
    page.keys((browsers.CONTROL, "a"))
    expect("the texts selected by Ctrl+A on the error box's OK", page.call(_SELECTED_TEXTS), [])
    page.keys(browsers.ENTER)
    page.poll("the error box to close", "() => dialog() === null")


def case_button_focus(page):
    """A button that has the focus shows it on its face, as on the desktop: its face changes,
    and nothing around it does (the browsers' own rings lie outside the button)."""
    margin = 4
    for name, tabs in (("Berechnen", 2), ("Schließen", 4)):
        page.restart()
        box = page.call("""(name, margin) => { const r = button(name).getBoundingClientRect();
            return [Math.round(r.left) - margin, Math.round(r.top) - margin,
                    Math.round(r.width) + 2 * margin, Math.round(r.height) + 2 * margin]; }""",
                        name, margin)
        before = page.pixels(box)
        page.keys(*[browsers.TAB] * tabs)
        expect(f"the focus after Tab {tabs} times", page.focused(), name)
        after = page.pixels(box)
        width, height = box[2], box[3]
        changed = {(x, y) for y in range(height) for x in range(width)
                   if before[y][x] != after[y][x]}
        around = {(x, y) for x, y in changed if not (margin <= x < width - margin
                                                    and margin <= y < height - margin)}
        if around:
            raise Failure(f"{name}'s focus changed {len(around)} pixels around the button, "
                          f"e.g. {sorted(around)[:4]}")
        if not changed:
            raise Failure(f"{name} looks the same with the focus as without")

def case_touch(page):
    """By touch, as by the pointer: a tap on an arrow steps once, on the release; a finger slid
    off the arrow steps nothing; held, it repeats by the same clock; a long press on an arrow
    selects nothing and its menu is refused; a tap in a field's text puts the caret there; a
    tap on Berechnen calculates; the system menu and the caption's boxes take taps. The taps on
    the arrows on a phone too, where the window is scaled down and each arrow is smaller than
    a fingertip."""
    page.browser.touch_screen(True)
    try:
        for screen, where in ((PHONE, " on a phone"), (None, "")):
            page.browser.emulate_screen(*screen or (None,))
            page.restart()
            up, down, text = (page.field_points("Zahl b")[k] for k in ("up", "down", "text"))
            _tap(page, up)
            expect(f"Zahl b after a tap on its up arrow{where}", page.text("Zahl b"), "1")
            expect(f"focus after the tap on Zahl b's arrow{where}", page.focused(), "Zahl b")
            _tap(page, down)
            _tap(page, down)
            expect(f"Zahl b after two taps on its down arrow{where}", page.text("Zahl b"), "-1")
        page.click_field("Zahl a")
        page.browser.touch(move(up), PRESS, move(text), pause(HOLD_MS), RELEASE)
        expect("Zahl b after a finger slid off its arrow", page.text("Zahl b"), "-1")
        expect("focus after the finger slid off Zahl b's arrow", page.focused(), "Zahl b")
        _hold_repeats(page, lambda point: page.browser.touch(move(point), PRESS, pause(HOLD_MS),
                                                            RELEASE))

        # What a browser does on a long press: the arrow's menu asked for, which must be
        # refused, and a selection around the finger, of which there must be none.
        page.call("() => { getSelection().removeAllRanges(); window.ggtE2EMenus = [];"
                  " addEventListener('contextmenu', (e) => window.ggtE2EMenus.push(e), false);"
                  " return true; }")
        page.browser.touch(move(up), PRESS, pause(HOLD_MS), RELEASE)
        long_press = page.call("""() => { const arrow = document.elementFromPoint(
                ...(%s)); const asked = new MouseEvent("contextmenu",
                {bubbles: true, cancelable: true, clientX: 1, clientY: 1});
            return {refused: !arrow.dispatchEvent(asked),
                    menus: window.ggtE2EMenus.filter((e) => !e.defaultPrevented).length,
                    selected: getSelection().toString(),
                    selectable: getComputedStyle(arrow).userSelect}; }""" % json.dumps(up))
        expect("the menu a long press on an arrow asks for, refused", long_press["refused"], True)
        expect("menus shown after a long press on an arrow", long_press["menus"], 0)
        expect("text selected after a long press on an arrow", long_press["selected"], "")
        expect("an arrow's text selectable", long_press["selectable"], "none")

        # The caret goes between the characters the finger tapped.
        page.replace("Zahl b", "12345")
        page.click_field("Zahl a")
        _tap(page, page.call("""() => { const el = spinbutton("Zahl b"), style =
                getComputedStyle(el), context = document.createElement("canvas").getContext("2d");
            context.font = style.font;
            const r = el.getBoundingClientRect();
            return [Math.round(r.left + parseFloat(style.borderLeftWidth)
                               + parseFloat(style.paddingLeft) + context.measureText("12").width),
                    Math.round(r.top + r.height / 2)]; }"""))
        expect("focus after a tap in Zahl b's text", page.focused(), "Zahl b")
        expect("the caret after a tap between 2 and 3", page.selection("Zahl b"), [2, 2])

        page.replace("Zahl a", "12")
        page.replace("Zahl b", "18")
        _tap(page, page.call("() => middle(button('Berechnen'))"))
        expect("Ergebnis after a tap on Berechnen", page.text("Ergebnis"), "6")

        maximised = ("() => caption('Form1').closest('[role=group]')"
                     ".classList.contains('ggt-maximised')")
        box = "(name) => middle([...caption('Form1').parentElement.querySelectorAll('button')]" \
              ".find((el) => nameOf(el) === name))"
        _tap(page, _system_icon(page))
        expect("the menu from a tap on the icon", page.call(MENU),
               [["Wiederherstellen", False], ["Maximieren", True], ["Schließen", True]])
        _tap(page, _menu_entry(page, "Maximieren"))
        expect("the menu after a tap on Maximieren", page.call(MENU), None)
        expect("maximised by a tap on the menu's Maximieren", page.call(maximised), True)
        _tap(page, page.call(box, "Maximieren"))
        expect("maximised after a tap on the maximise box", page.call(maximised), False)
        page.call("() => { sessionStorage.setItem('ggt-e2e-keep-tab', 'yes'); return true; }")
        _tap(page, page.call(box, "Fenster schließen"))
        ended = page.poll("the end after a tap on the close box", """() => caption("Form1") === null
            && window.ggtExitStatus !== undefined && {status: window.ggtExitStatus}""")
        expect("exit status after a tap on the close box", ended["status"], 0)
    finally:
        page.call("() => { sessionStorage.removeItem('ggt-e2e-keep-tab'); return true; }")
        page.browser.emulate_screen(None)
        page.browser.touch_screen(False)


def case_phone_keyboard(page):
    """Each field asks a phone for a keyboard with every character its text may hold (a
    digits-only one lacks the minus sign, "$" and the hexadecimal letters), and for nothing that
    changes the text by itself: no capitals, corrections or suggestions. As the browser reads
    the field's attributes."""
    for name in ("Zahl a", "Zahl b", "Ergebnis"):
        found = page.call("""(name) => { const el = spinbutton(name);
            return {keyboard: el.inputMode || "text",
                    capitals: "autocapitalize" in el ? el.autocapitalize : "none",
                    corrections: "autocorrect" in el ? el.autocorrect
                        : el.getAttribute("autocorrect") !== "off",
                    suggestions: el.spellcheck || el.autocomplete !== "off"}; }""", name)
        expect(f"{name}'s phone keyboard", found,
               {"keyboard": "text", "capitals": "none", "corrections": False,
                "suggestions": False})


# Screens the window must fit, from phones to a laptop's: (viewport in CSS pixels, device
# pixels to each, the window's rectangle on it: left, top, width, height). Where the viewport
# holds the window at its place, it is there at its size; where it does not, the window moves
# up and left just as far as needed; where the window alone does not fit, it is shown scaled
# down uniformly to the largest size that fits (a width of 360 of 471 is 0.7643: 284.3 high).
SCREENS = (
    ((360, 640), 3, (0, 116, 360, 284.3)),
    ((390, 844), 3, (0, 116, 390, 308.0)),
    ((844, 390), 3, (192, 18, 471, 372)),
    ((640, 360), 3, (184, 0, 455.8, 360)),
    ((768, 1024), 2, (192, 116, 471, 372)),
    # A 1024x768 browser window zoomed to 200 %: half the CSS pixels, each two device pixels.
    ((512, 384), 2, (41, 12, 471, 372)),
    ((1280, 800), 1, (192, 116, 471, 372)),
)
# A rectangle's edge may lie off by this much from the one expected (the page's layout unit
# and the scale's rounding).
EDGE_SLACK = 0.5
# The window, as the viewport shows it, and what the page scrolls.
ON_SCREEN = """() => { const frame = caption("Form1").closest('[role="group"]');
    const r = frame.getBoundingClientRect(), root = document.documentElement,
        scroller = document.scrollingElement;
    return {rect: [r.left, r.top, r.width, r.height], view: [root.clientWidth, root.clientHeight],
            overflow: scroller.scrollWidth - scroller.clientWidth,
            zoom: visualViewport.scale, density: devicePixelRatio}; }"""


def _check_on_screen(page, what, size, density, expected):
    def matches(found):
        return found if all(abs(a - b) <= EDGE_SLACK
                            for a, b in zip(found["rect"], expected)) else None

    found = page.call(ON_SCREEN)
    if not matches(found):
        # The browser tells the page of a changed viewport after it has changed.
        with contextlib.suppress(Failure):
            found = page.poll(f"the window fitted {what}", lambda: matches(page.call(ON_SCREEN)))
    expect(f"the viewport {what}", (found["view"], found["density"]), (list(size), density))
    expect(f"the page's zoom {what}", found["zoom"], 1)
    expect(f"the page's sideways scroll {what}", found["overflow"], 0)
    left, top, width, height = found["rect"]
    inside = (left >= 0 and top >= 0 and left + width <= size[0] + 0.01
              and top + height <= size[1] + 0.01)
    expect(f"the window {[round(v, 1) for v in found['rect']]} wholly in the viewport {what}",
           inside, True)
    if not matches(found):
        raise Failure(f"the window {what}: expected {expected}, got "
                      f"{[round(v, 1) for v in found['rect']]}")


def case_small_screens(page):
    """On each screen the window whole in view, at its place and size where the screen holds
    it, moved up and left or scaled down where not, and nothing to scroll sideways: when the
    viewport changes under the running program (a browser's window resized, a phone turned),
    and from the start on it. A window scaled down moves and sizes with the pointer. In
    Chromium a pinch zoom then zooms the page."""
    try:
        for size, density, expected in SCREENS:
            page.browser.emulate_screen(size, density)
            _check_on_screen(page, f"after a change to {size[0]}x{size[1]}", size, density,
                             expected)
            page.restart()
            _check_on_screen(page, f"from the start at {size[0]}x{size[1]}", size, density,
                             expected)
            # The system menu opens below its icon, on a window scaled down too.
            page.click_at(_system_icon(page))
            placed = page.call("""() => { const bar = caption("Form1").parentElement;
                const icon = [...bar.querySelectorAll("button")]
                    .find((el) => nameOf(el) === "Systemmenü").getBoundingClientRect();
                const menu = document.querySelector('[role="menu"]').getBoundingClientRect();
                return [menu.left - icon.left, menu.top - icon.bottom]; }""")
            if any(abs(v) > 1 for v in placed):
                raise Failure(f"the system menu at {size[0]}x{size[1]} off its icon's lower left "
                              f"corner by {placed}")
            page.keys(browsers.ESCAPE)
        # On a window scaled down, the caption and the frame's corner follow the pointer.
        size, density, (left, top, width, height) = SCREENS[0]
        page.browser.emulate_screen(size, density)
        page.restart()
        grip = page.call("""() => { const r = caption("Form1").getBoundingClientRect();
            return [Math.round(r.left + 10), Math.round(r.top + r.height / 2)]; }""")
        for what, start, by, after in (
                ("its caption dragged by 0, 40", grip, (0, 40), (left, top + 40, width, height)),
                ("its lower right corner dragged by -40, -20",
                 (round(left + width - 1), round(top + 40 + height - 1)), (-40, -20),
                 (left, top + 40, width - 40, height - 20))):
            _drag(page, start, by)
            rect = page.call(ON_SCREEN)["rect"]
            if any(abs(a - b) > 1 for a, b in zip(rect, after)):
                raise Failure(f"the scaled window after {what}: expected {after}, got "
                              f"{[round(v, 1) for v in rect]}")
        if page.browser.name == "chromium":
            size, density, expected = SCREENS[0]
            page.browser.emulate_screen(size, density)
            page.restart()
            # Two fingers spread in the page's empty lower half, below the window.
            page.browser.cdp("Input.synthesizePinchGesture", {
                "x": size[0] // 2, "y": size[1] - 100, "scaleFactor": 2,
                "gestureSourceType": "default"})
            zoom = page.poll("the pinch zoom", "() => visualViewport.scale > 1.5 "
                             "&& visualViewport.scale")
            expect("the window's place on the page after the pinch",
                   [round(v) for v in page.call(ON_SCREEN)["rect"]],
                   [round(v) for v in expected])
            if zoom > 2.01:
                raise Failure(f"the pinch zoomed to {zoom}, spread to 2")
    finally:
        page.browser.emulate_screen(None)


# The accessibility engine the web's checkers use (axe-core, installed by scripts/install-deps
# from tests/web/package-lock.json).
AXE = os.path.join(HERE, "node_modules", "axe-core", "axe.min.js")
# What the engine finds that is the design: the page is a desktop with a window on it, as the
# desktop is no document, it has no main landmark and no heading; the window, a group named by
# its caption, lies in no landmark. Anything else the page shows must be in one. (rule, the
# elements it may find, None for any, why).
AXE_BY_DESIGN = (
    ("landmark-one-main", None, "a desktop with a window on it has no main part"),
    ("page-has-heading-one", None, "a window's caption names it; it is no heading"),
    ("region", ("#Form1",), "the window lies on the desktop, in no landmark"),
)


def _axe_violations(page, state):
    """Runs the engine over the page as it is; a failure for each finding not by design."""
    found = page.call("""async () => (await axe.run(document)).violations.map((v) =>
        ({rule: v.id, nodes: v.nodes.map((n) => [n.target.join(" "), n.failureSummary])}))""")
    allowed = {rule: nodes for rule, nodes, _ in AXE_BY_DESIGN}
    problems = []
    for violation in found:
        rule = violation["rule"]
        for target, summary in violation["nodes"]:
            if rule in allowed and (allowed[rule] is None or target in allowed[rule]):
                continue
            problems.append(f"{rule} at {target}: {' '.join(summary.split())}")
    if problems:
        raise Failure(f"accessibility {state}: " + "; ".join(problems))


def case_axe(page):
    """The accessibility engine finds nothing but what the design explains: on the page at
    start, with the error box open, with the system menu open, and on the end page."""
    if not os.path.exists(AXE):
        raise Failure(f"{AXE} missing: scripts/install-deps installs it (npm ci)")
    with open(AXE, encoding="utf-8") as engine:
        page.call("(engine) => { (0, eval)(engine); return typeof axe.run === 'function'; }",
                  engine.read())
    _axe_violations(page, "at start")
    calculate(page, *OVERFLOW)
    page.poll("the error box", "() => dialog() !== null")
    _axe_violations(page, "with the error box open")
    page.keys(browsers.ENTER)
    page.poll("the error box to close", "() => dialog() === null")
    page.click_at(_system_icon(page))
    page.poll("the system menu", MENU)
    _axe_violations(page, "with the system menu open")
    page.keys(browsers.ESCAPE)
    page.call("() => { sessionStorage.setItem('ggt-e2e-keep-tab', 'yes'); return true; }")
    try:
        page.click_button("Schließen")
        page.poll("the end page", "() => caption('Form1') === null && window.ggtExitStatus === 0")
        _axe_violations(page, "on the end page")
    finally:
        page.call("() => { sessionStorage.removeItem('ggt-e2e-keep-tab'); return true; }")


def case_focus_select(page):
    """However soon a key follows a press, the order of the two decides: on a busy page, whose
    timers all run late, a Tab right after a press still selects the text it brings the focus
    to, and the press still places the caret (the shared focus rows, on an idle page)."""
    page.call("""() => { const later = window.setTimeout.bind(window);
        window.setTimeout = (run, ms, ...rest) => later(run, (ms || 0) + 2000, ...rest);
        return true; }""")
    page.replace("Zahl a", "678")
    for pressed, keys, focus in ((("Zahl b", "Zahl a"), (browsers.TAB,), "Zahl b"),
                                 (("Zahl a", "Zahl b"), ((browsers.SHIFT, browsers.TAB),),
                                  "Zahl a"),
                                 (("Zahl b",), (browsers.TAB, (browsers.SHIFT, browsers.TAB)),
                                  "Zahl b")):
        for name in pressed:
            page.click_field(name)
        start, end = page.selection(pressed[-1])
        if start != end:
            raise Failure(f"{pressed[-1]} selected {start}..{end} after a press in its text")
        page.keys(*keys)
        expect(f"focus after presses on {pressed} and the keys {keys!r}", page.focused(), focus)
        expect(f"{focus}'s selection after presses on {pressed} and the keys {keys!r}",
               page.selection(focus), [0, len(page.text(focus))])


def case_presses_beside_controls(page):
    """A press on a label, on the window's client area or caption bar, or with a button other
    than the left on an arrow, leaves the focus and the caret where they were."""
    page.replace("Zahl a", "12")
    places = page.call("""() => {
        const label = [...document.querySelectorAll("body *")]
            .find((el) => el.children.length === 0 && el.textContent === "und");
        const bar = caption("Form1");
        const box = bar.getBoundingClientRect();
        const field = spinbutton("Zahl a").getBoundingClientRect();
        return {label: middle(label), caption: [Math.round(box.left + 40), middle(bar)[1]],
                client: [Math.round(field.left + field.width / 2), Math.round(field.bottom + 10)]};
    }""")
    typed = "12"
    for place, point in places.items():
        page.click_at(point)
        expect(f"focus after a press on the {place}", page.focused(), "Zahl a")
        page.type("3")
        typed += "3"
        expect(f"Zahl a after a press on the {place} and typing", page.text("Zahl a"), typed)
    up = page.field_points("Zahl b")["up"]
    for name, button in (("middle", 1), ("right", 2)):
        page.browser.actions(pointer(move(up), {"type": "pointerDown", "button": button},
                                     {"type": "pointerUp", "button": button}))
        expect(f"focus after a {name} click on Zahl b's arrow", page.focused(), "Zahl a")
        expect(f"Zahl b after a {name} click on its arrow", page.text("Zahl b"), "0")
    # The window inactive, a press on it gives the focus back to the control that had it,
    # whichever that was: activated, a field selects its text, as on the desktop.
    beside = page.call("""() => { const r = caption("Form1").closest("[role=group]")
        .getBoundingClientRect(); return [Math.round(r.right + 20), Math.round(r.top + 20)]; }""")
    page.replace("Zahl b", "45")
    for place, point in places.items():
        page.click_at(beside)
        expect("focus after a press beside the window", page.focused(), None)
        page.click_at(point)
        expect(f"focus after a press on the inactive window's {place}", page.focused(), "Zahl b")
        expect(f"Zahl b's selection after a press on the inactive window's {place}",
               page.selection("Zahl b"), [0, 2])


def _started_by_service_worker(page):
    """Waits until the page's service worker is active and has started the page. A start that
    began while the worker was still being installed came from the network and stays without
    it, so the page is started again."""
    for _ in range(3):
        page.poll("the service worker active", """async () => navigator.serviceWorker
            && (await navigator.serviceWorker.ready).active.state === "activated" """)
        if page.call("() => navigator.serviceWorker.controller !== null"):
            return
        page.restart()
    raise Failure("the page not started by its service worker in three starts")


# The rebuilt site's one changed text, a button's caption of the same length, so that the new
# module is the old one with that text changed.
CHANGED_CAPTION = ("Berechnen", "BERECHNEN")
STAMP_SITE = os.path.join(HERE, "..", "..", "app", "web", "stamp-site.py")
FIRST_PICTURE = os.path.join(HERE, "..", "..", "app", "web", "first-picture.js")


def rebuilt_site(site, folder):
    """The site as a rebuild with Button1's caption changed makes it: the module with the text
    changed, and the steps of the build after linking run again on it: the page's first picture
    drawn by the new module, the service worker stamped."""
    shutil.copytree(site, folder)
    module = os.path.join(folder, "ggt.wasm")
    with open(module, "rb") as built:
        data = built.read()
    old, new = (caption.encode("utf-16-le") for caption in CHANGED_CAPTION)
    if data.count(old) != 1:
        raise Failure(f"the module holds {CHANGED_CAPTION[0]!r} {data.count(old)} times")
    with open(module, "wb") as rebuilt:
        rebuilt.write(data.replace(old, new))
    subprocess.run([shutil.which("node") or "nodejs", FIRST_PICTURE, folder], check=True,
                   env={**os.environ, "NODE_PATH": "/usr/share/nodejs"})
    subprocess.run(["/usr/bin/python3", STAMP_SITE, folder], check=True)


def _cache_of(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as worker:
        return "ggt-" + re.search(r'const VERSION = "([0-9a-f]+)";', worker.read()).group(1)


# A start's versions: Button1's caption in the page's first picture, and in the module's window.
VERSIONS = """() => [window.ggtE2EEarly.pictureCaption,
                     document.getElementById("Button1").textContent]"""
ONE_CACHE = "async (name) => JSON.stringify(await caches.keys()) === JSON.stringify([name])"
# The site as built, then rebuilt, then as built again; the module of each new version as the
# server sends it: at once, or too slowly for the start after the first to have it.
UPDATES = (((CHANGED_CAPTION[0],) * 2, (CHANGED_CAPTION[1],) * 2, 0),
           ((CHANGED_CAPTION[1],) * 2, (CHANGED_CAPTION[0],) * 2, 1.5))


def case_update(page, server):
    """A new version replaces the one kept whole: each start is of one version, never of both;
    the one after it is kept, of the new; the old version's cache is gone. The page's address
    has a query, as a link's may."""
    _started_by_service_worker(page)
    site = server.folder
    with tempfile.TemporaryDirectory(prefix="ggt-e2e-site-") as scratch:
        rebuilt = os.path.join(scratch, "site")
        rebuilt_site(site, rebuilt)
        folders = {CHANGED_CAPTION[0]: site, CHANGED_CAPTION[1]: rebuilt}
        try:
            for old, new, module_delay in UPDATES:
                old, new = list(old), list(new)
                expect("the start's versions before the update", page.call(VERSIONS), old)
                server.serve(folders[new[0]])
                server.delay("ggt.wasm", module_delay)
                for start in ("first", "second")[:2 if module_delay else 1]:
                    page.restart()
                    versions = page.call(VERSIONS)
                    if versions not in (old, new):
                        raise Failure(f"the {start} start after the update paired {versions!r}")
                    # The start that finds the new version is still served the one kept.
                    if start == "first":
                        expect("the first start's versions after the update", versions, old)
                page.poll(f"version {new[0]} in the one cache kept", ONE_CACHE,
                          _cache_of(folders[new[0]]))
                page.restart()
                expect(f"the start's versions once version {new[0]} is kept", page.call(VERSIONS),
                       new)
        finally:
            server.serve(site)
            server.delay("ggt.wasm", 0)


# The window's system menu, open: its entries' names, and whether each can be chosen.
MENU = """() => { const menu = document.querySelector('[role="menu"]');
    return menu && menu.getClientRects().length > 0
        ? [...menu.querySelectorAll('[role="menuitem"]')].map((el) =>
              [el.textContent.trim(), el.getAttribute("aria-disabled") !== "true"])
        : null; }"""


def _system_icon(page):
    point = page.call("""() => { const bar = caption("Form1").parentElement;
        const icon = [...bar.querySelectorAll("button")]
            .find((el) => nameOf(el) === "Systemmenü");
        return icon ? middle(icon) : null; }""")
    if point is None:
        raise Failure("no system menu icon on the caption bar")
    return point


def _menu_entry(page, name):
    return page.call("""(name) => middle([...document.querySelectorAll('[role="menuitem"]')]
        .find((el) => el.textContent.trim() === name))""", name)


def case_system_menu(page):
    """The caption's icon and Alt+Space open the system menu: Wiederherstellen only where the
    window is maximised, Maximieren only where it is not, and Schließen; Up and Down move
    between the entries that can be chosen, Enter or a click chooses one, Escape closes it; the
    focus goes back to the control that had it."""
    page.replace("Zahl b", "7")
    maximised = "() => caption('Form1').closest('[role=group]').classList.contains('ggt-maximised')"
    page.click_at(_system_icon(page))
    expect("the menu from the icon", page.call(MENU),
           [["Wiederherstellen", False], ["Maximieren", True], ["Schließen", True]])
    expect("focus in the open menu", page.focused(), "Maximieren")
    # A greyed entry does nothing, and takes no focus.
    page.click_at(_menu_entry(page, "Wiederherstellen"))
    expect("the menu after a click on a greyed entry", page.call(MENU) is not None, True)
    expect("maximised after a click on a greyed entry", page.call(maximised), False)
    expect("focus after a click on a greyed entry", page.focused(), "Maximieren")
    page.keys(browsers.DOWN)
    expect("focus after Down", page.focused(), "Schließen")
    page.keys(browsers.DOWN)
    expect("focus after Down on the last entry", page.focused(), "Maximieren")
    page.keys(browsers.UP)
    expect("focus after Up on the first entry", page.focused(), "Schließen")
    page.keys(browsers.UP)
    expect("focus after Up on the last entry", page.focused(), "Maximieren")
    page.keys(browsers.ESCAPE)
    expect("the menu after Escape", page.call(MENU), None)
    expect("focus after Escape", page.focused(), "Zahl b")
    page.keys((browsers.ALT, browsers.SPACE))
    expect("focus after Alt+Space", page.focused(), "Maximieren")
    page.keys(browsers.ENTER)
    expect("the menu after Enter", page.call(MENU), None)
    expect("maximised by the menu", page.call(maximised), True)
    expect("focus after choosing Maximieren", page.focused(), "Zahl b")
    page.click_at(_system_icon(page))
    expect("the menu of the maximised window", page.call(MENU),
           [["Wiederherstellen", True], ["Maximieren", False], ["Schließen", True]])
    expect("focus in the maximised window's menu", page.focused(), "Wiederherstellen")
    page.keys(browsers.UP)
    expect("focus after Up on the first entry, Wiederherstellen", page.focused(), "Schließen")
    page.keys(browsers.DOWN)
    expect("focus after Down on the last entry, Schließen", page.focused(), "Wiederherstellen")
    page.click_at(_menu_entry(page, "Wiederherstellen"))
    expect("maximised after Wiederherstellen", page.call(maximised), False)
    expect("focus after Wiederherstellen", page.focused(), "Zahl b")
    # A press outside the open menu closes it, and goes where it goes: a press that takes no
    # focus leaves it where it was before the menu.
    places = page.call("""() => {
        const label = [...document.querySelectorAll("body *")]
            .find((el) => el.children.length === 0 && el.textContent === "und");
        const bar = caption("Form1").getBoundingClientRect();
        const window = caption("Form1").closest("[role=group]").getBoundingClientRect();
        const field = spinbutton("Zahl a").getBoundingClientRect();
        return {"the client area": [Math.round(field.left + field.width / 2),
                                    Math.round(field.bottom + 10)],
                "a label": middle(label),
                "the caption bar": [Math.round(bar.left + 10),
                                    Math.round(bar.top + bar.height / 2)],
                "beside the window": [Math.round(window.right + 20), Math.round(window.top + 20)]};
    }""")
    for place, point, focus in (("the client area", places["the client area"], "Zahl b"),
                                ("a label", places["a label"], "Zahl b"),
                                ("the caption bar", places["the caption bar"], "Zahl b"),
                                ("beside the window", places["beside the window"], None),
                                ("a field", page.field_points("Zahl a")["text"], "Zahl a")):
        page.click_field("Zahl b")
        page.click_at(_system_icon(page))
        expect(f"the menu open before a press on {place}", page.call(MENU) is not None, True)
        page.click_at(point)
        expect(f"the menu after a press on {place}", page.call(MENU), None)
        expect(f"focus after a press on {place} with the menu open", page.focused(), focus)
    expect("Zahl b after the menu", page.text("Zahl b"), "7")


def _end(page, how):
    if how == "Schließen":
        page.click_button("Schließen")
    elif how == "system menu":
        page.click_at(_system_icon(page))
        page.click_at(_menu_entry(page, "Schließen"))
    elif how == "double click on the icon":
        page.browser.actions(pointer(move(_system_icon(page)), PRESS, RELEASE, PRESS, RELEASE))
    else:
        point = page.call("() => { const b = closeBox(); return b && middle(b); }")
        if point is None:
            raise Failure("no close box on the caption bar")
        page.click_at(point)


def _closed(page):
    return page.call("""() => JSON.parse(localStorage.getItem("ggt-e2e-closed"))""")


def case_endings(page):
    """Schließen, the close box, the system menu and a double click on its icon end the program
    with exit status 0: the window goes and the page closes itself; where the browser keeps the
    tab, the page says that the program has ended and offers to start it again, with the focus
    on that offer."""
    for how, keep_tab in (("Schließen", True), ("close box", True), ("system menu", True),
                          ("double click on the icon", True), ("Schließen", False),
                          ("close box", False)):
        page.call("""(keep) => { localStorage.removeItem("ggt-e2e-closed");
            sessionStorage.setItem("ggt-e2e-keep-tab", keep ? "yes" : "no"); return true; }""",
                  keep_tab)
        if keep_tab:
            page.restart()
        else:
            page.browser.open_closable(page.url)
            page.interactive()
        page.replace("Zahl a", "7")
        _end(page, how)
        if not keep_tab:
            page.poll(f"the window to close after {how}",
                      lambda: page.browser.windows() == 0)
            page.browser.back_from_closable()
            expect(f"the page's close after {how}", _closed(page), {"status": 0})
            continue
        state = page.poll(f"the end after {how}", """() => spinbutton("Zahl a") === null
            && caption("Form1") === null && {status: window.ggtExitStatus,
                restart: [...document.querySelectorAll('button, [role="button"], a')]
                    .filter((el) => el.getClientRects().length > 0).map(middle)}""")
        expect(f"exit status after {how}", state["status"], 0)
        expect(f"the page's close after {how}", _closed(page), {"status": 0})
        expect(f"ways to start again after {how}", len(state["restart"]), 1)
        expect(f"focus on the end page after {how}", page.focused(), "Neu starten")
        page.click_at(state["restart"][0])
        page.interactive()
        expect(f"Zahl a after starting again after {how}", page.text("Zahl a"), "0")
    page.call("() => { sessionStorage.removeItem('ggt-e2e-keep-tab'); return true; }")


def case_accessibility(page):
    """The tree a screen reader gets, through Chromium's DevTools protocol."""
    page.replace("Zahl b", "-18")
    nodes = page.browser.cdp("Accessibility.getFullAXTree")["nodes"]

    def value(node, key):
        return (node.get(key) or {}).get("value")

    def props(node):
        return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}

    shown = [n for n in nodes if not n.get("ignored")]
    spins = {value(n, "name"): n for n in shown if value(n, "role") == "spinbutton"}
    expect("spin buttons", sorted(spins), sorted(["Zahl a", "Zahl b", "Ergebnis"]))
    for name, text in (("Zahl a", "0"), ("Zahl b", "-18"), ("Ergebnis", "0")):
        node = spins[name]
        got = props(node)
        # The text, as a screen reader reads it: the value text where there is one.
        expect(f"{name}'s value", got.get("valuetext", str(value(node, "value"))), text)
        # Chromium keeps the range as single-precision floats.
        expect(f"{name}'s range", (got.get("valuemin"), got.get("valuemax")),
               (-2147483648, SINGLE_INT32_MAX))
    buttons = sorted(value(n, "name") for n in shown if value(n, "role") == "button")
    for caption in ("Berechnen", "Schließen"):
        if caption not in buttons:
            raise Failure(f"no button named {caption!r} in {buttons!r}")
    calculate(page, *OVERFLOW)
    page.poll("the error box", "() => dialog() !== null")
    nodes = page.browser.cdp("Accessibility.getFullAXTree")["nodes"]
    alerts = [n for n in nodes if value(n, "role") == "alertdialog" and not n.get("ignored")]
    expect("alert dialogs", len(alerts), 1)
    expect("the alert dialog's name", value(alerts[0], "name"), "ggt")


def case_end_announced(page):
    """The end page's sentence comes into a live region that a screen reader knows from the
    start (it announces changes in the regions it knows), and the focus goes to Neu starten."""
    def statuses():
        nodes = page.browser.cdp("Accessibility.getFullAXTree")["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}

        def text(node):
            own = node.get("name", {}).get("value", "") if node["role"]["value"] == "StaticText" \
                else ""
            return own + "".join(text(by_id[c]) for c in node.get("childIds", []) if c in by_id)

        return [{"live": {p["name"]: p["value"].get("value")
                          for p in n.get("properties", [])}.get("live"), "text": text(n)}
                for n in nodes if n["role"]["value"] == "status" and not n.get("ignored")]

    expect("the live regions while the program runs", statuses(), [{"live": "polite", "text": ""}])
    page.call("() => { sessionStorage.setItem('ggt-e2e-keep-tab', 'yes'); return true; }")
    try:
        page.click_button("Schließen")
        page.poll("the end page",
                  "() => caption('Form1') === null && button('Neu starten') !== null")
        # The accessibility tree follows the page a moment later.
        announced = [{"live": "polite", "text": "Das Programm ist beendet."}]
        with contextlib.suppress(Failure):
            page.poll("the sentence in the live region", lambda: statuses() == announced)
        expect("the live regions on the end page", statuses(), announced)
        expect("focus on the end page", page.focused(), "Neu starten")
    finally:
        page.call("() => { sessionStorage.removeItem('ggt-e2e-keep-tab'); return true; }")


FORCED = {"name": "forced-colors", "value": "active"}
MORE = {"name": "prefers-contrast", "value": "more"}
DARK = {"name": "prefers-color-scheme", "value": "dark"}
FIREFOX_FORCED = {"browser.display.document_color_use": 2}
# The user's colour settings: (name, the media features chromium is told of, the preferences
# firefox-esr is started with to the same effect, whether the focus must show by more than its
# frame's colour). Without a preference the field shows its focus as the desktop does: by its
# caret or selection, the frame only taking the highlight colour.
COLOUR_SETTINGS = (
    ("no preference", [], {}, False),
    ("forced colours", [FORCED],
     "firefox-esr's forced colours always come with more contrast: the next row", True),
    ("forced colours with more contrast", [FORCED, MORE], FIREFOX_FORCED, True),
    ("forced colours with more contrast, dark", [FORCED, MORE, DARK],
     {**FIREFOX_FORCED, "browser.display.foreground_color": "#ffffff",
      "browser.display.background_color": "#000000"}, True),
    ("more contrast", [MORE], {"ui.useAccessibilityTheme": 1}, True),
)
TEXT_CONTRAST = 4.5
FOCUS_CONTRAST = 3


def _luminance(colour):
    def linear(channel):
        c = int(channel, 16) / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(colour[i:i + 2]) for i in (0, 2, 4))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def _contrast(one, other):
    lighter, darker = sorted((_luminance(one), _luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def _pointing(rows):
    """The way a triangle drawn in rows of pixels points: the colour most pixels have is the
    ground, the rows with any other colour the triangle's; "up" when each is at least as wide
    as the one above and the last wider than the first, "down" for the reverse, None for
    anything else (a bar, nothing)."""
    counts = {}
    for row in rows:
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    ground = max(counts, key=counts.get)
    widths = [w for w in (sum(c != ground for c in row) for row in rows) if w]
    pairs = list(zip(widths, widths[1:]))
    if len(widths) >= 2 and widths[0] < widths[-1] and all(a <= b for a, b in pairs):
        return "up"
    if len(widths) >= 2 and widths[0] > widths[-1] and all(a >= b for a, b in pairs):
        return "down"
    return None


def _check_colours(page, setting, focus_shows, forced):
    """The page's arrows, caption and focus under one colour setting."""
    inside = """(name) => { const el = spinbutton(name).parentElement;
        return [...el.querySelectorAll(".ggt-arrow")].map((arrow) => {
            // The whole pixels inside the arrow's border.
            const r = arrow.getBoundingClientRect();
            const left = Math.ceil(r.left + arrow.clientLeft);
            const top = Math.ceil(r.top + arrow.clientTop);
            return [left, top, Math.floor(r.left + arrow.clientLeft + arrow.clientWidth) - left,
                    Math.floor(r.top + arrow.clientTop + arrow.clientHeight) - top]; }); }"""
    up, down = (page.pixels(box) for box in page.call(inside, "Zahl b"))
    if up == down:
        raise Failure(f"{setting}: the up and down arrows look the same")
    expect(f"{setting}: the way the up arrow points", _pointing(up), "up")
    expect(f"{setting}: the way the down arrow points", _pointing(down), "down")

    text = page.call("""() => { const text = caption("Form1"), range = document.createRange();
        range.selectNodeContents(text);
        const r = range.getBoundingClientRect(), bar = text.parentElement.getBoundingClientRect();
        const colour = getComputedStyle(text).color.match(/[0-9.]+/g).slice(0, 3)
            .map((c) => Number(c).toString(16).padStart(2, "0")).join("");
        return {colour, box: [Math.round(r.left), Math.round(bar.top),
                              Math.round(r.width), 1]}; }""")
    least = min(_contrast(text["colour"], behind) for behind in page.pixels(text["box"])[0])
    if least < TEXT_CONTRAST:
        raise Failure(f"{setting}: the caption's text {text['colour']} at {least:.1f}:1 to its "
                      f"bar; expected {TEXT_CONTRAST}:1")

    if forced:
        # Forced colours keep GrayText for what is disabled; an enabled field's frame must not
        # look it.
        grey, frame = page.call("""() => { const probe = document.createElement("span");
            probe.style.color = "GrayText"; document.body.append(probe);
            const hex = (el, property) => getComputedStyle(el)[property].match(/[0-9.]+/g)
                .slice(0, 3).map((c) => Number(c).toString(16).padStart(2, "0")).join("");
            const found = hex(probe, "color"); probe.remove();
            const r = spinbutton("Zahl b").getBoundingClientRect();
            return [found, [Math.round(r.left) + 2, Math.round(r.top), Math.round(r.width) - 4,
                            1]]; }""")
        greyed = sum(colour == grey for colour in page.pixels(frame)[0])
        if 2 * greyed > frame[2]:
            raise Failure(f"{setting}: Zahl b's frame drawn in the colour of disabled text "
                          f"{grey}")
    if not focus_shows:
        return
    # The field's top edge, its two outer rows, between its corners.
    edge = """() => { const r = spinbutton("Zahl b").getBoundingClientRect();
        return [Math.round(r.left) + 2, Math.round(r.top), Math.round(r.width) - 4, 2]; }"""
    unfocused = page.pixels(page.call(edge))
    page.keys(browsers.TAB)
    expect(f"{setting}: focus", page.focused(), "Zahl b")
    focused = page.pixels(page.call(edge))
    columns = [max(_contrast(before, after) for before, after in zip(*pair))
               for pair in zip(zip(*unfocused), zip(*focused))]
    if min(columns) < FOCUS_CONTRAST:
        raise Failure(f"{setting}: Zahl b's edge changes with the focus by {min(columns):.1f}:1 "
                      f"at its weakest; expected {FOCUS_CONTRAST}:1")


def case_colour_settings(page):
    """In forced colours (light and dark) and with more contrast, as without: the arrows are
    triangles pointing up and down, the caption's text stands out from the bar behind it, and
    a field's focus shows all along its edge. Firefox-esr reads these settings from its
    preferences at its start: it is started again for each."""
    for setting, features, prefs, focus_shows in COLOUR_SETTINGS:
        if page.browser.name == "chromium":
            try:
                page.browser.emulate_media(features)
                page.restart()
                _check_colours(page, setting, focus_shows, FORCED in features)
            finally:
                page.browser.emulate_media([])
        elif prefs == {}:
            _check_colours(page, setting, focus_shows, FORCED in features)
        elif isinstance(prefs, dict):
            other = browsers.Firefox(preferences=prefs)
            try:
                other_page = Page(other, page.url)
                other.open(page.url)
                other_page.interactive()
                _check_colours(other_page, setting, focus_shows, FORCED in features)
            finally:
                other.close()


def case_input_method(page):
    """Text an input method commits is filtered as typed text is, with one beep for a commit that
    drops anything, as for a key; while composing, the field shows what is being composed."""
    cdp = page.browser.cdp
    before = page.beeps()
    cdp("Input.imeSetComposition", {"text": "1a", "selectionStart": 2, "selectionEnd": 2})
    expect("Zahl a while composing", page.text("Zahl a"), "1a")
    cdp("Input.insertText", {"text": "1a"})
    page.poll("the composed text filtered", "() => textOf(spinbutton('Zahl a')) === '1'")
    cdp("Input.imeSetComposition", {"text": "x", "selectionStart": 1, "selectionEnd": 1})
    cdp("Input.insertText", {"text": "x2y"})
    page.poll("the second composed text filtered", "() => textOf(spinbutton('Zahl a')) === '12'")
    expect("beeps for the commits of 1a and x2y", page.beeps() - before, 2)


# The faces the page has drawn with, and whether each was there to draw with.
FACES_LOADED = """async () => { await document.fonts.ready;
    return [...document.fonts].map((face) => [face.family.replace(/["']/g, ""), face.status]); }"""


def case_offline(page, server):
    """After the first visit the service worker starts the page without the server: the
    window whole, in its own face, even when the first visit was the only one before."""
    # A first visit, as a new visitor's: no worker, nothing kept.
    page.call("""async () => { for (const r of await navigator.serviceWorker.getRegistrations())
            await r.unregister();
        for (const name of await caches.keys()) await caches.delete(name); return true; }""")
    page.restart()
    _started_by_service_worker(page)
    server.stop()
    try:
        # At the page's own address, which the browser may serve from what the worker kept
        # without the worker, and at one with a query, which the worker serves.
        for address in (page.url.split("?")[0], page.url):
            page.browser.open(address)
            page.interactive()
            expect(f"the faces of the start offline at {address}", page.call(FACES_LOADED),
                   [["Tahoma", "loaded"]])
            expect(f"Zahl a offline at {address}", page.text("Zahl a"), "0")
            page.type("12")
            page.keys(browsers.TAB)
            page.type("18")
            page.click_button("Berechnen")
            expect(f"Ergebnis offline at {address}", page.text("Ergebnis"), "6")
    finally:
        server.start()


# Runs in every document from the early input's case on: with a delay asked for in the session,
# holds the module back that long, so that what the test sends surely comes before the program
# has started; and notes when each key or press came, and when the program's window took the
# first picture's place, and what the picture's Button1 said.
EARLY_WATCHER = """() => {
    const delay = Number(sessionStorage.getItem("ggt-e2e-module-delay") || 0);
    for (const name of delay ? ["instantiate", "instantiateStreaming"] : []) {
        const original = WebAssembly[name];
        WebAssembly[name] = (...a) => new Promise((ok) => setTimeout(ok, delay))
            .then(() => original.apply(WebAssembly, a));
    }
    const early = window.ggtE2EEarly = {input: [], readyAt: null};
    for (const type of ["keydown", "pointerdown"])
        addEventListener(type, (e) => { if (e.isTrusted) early.input.push(performance.now()); },
                         true);
    let picture = null;
    new MutationObserver(() => {
        picture = picture || document.querySelector("[data-ggt-first-picture]");
        if (picture && !picture.isConnected && early.readyAt === null) {
            early.readyAt = performance.now();
            early.pictureCaption = picture.querySelector("#Button1").textContent;
        }
    }).observe(document, {childList: true, subtree: true});
}"""
MODULE_DELAY_MS = 700
EARLY_ATTEMPTS = 3
# Long enough to find the first picture drawn, and take it, on a busy machine.
PICTURE_DELAY_MS = 3000
# What is typed or pressed as soon as the page is there, before the program has started: the
# keys of a row, a click or a tap on Zahl b's up arrow, keys and a click on Berechnen, a click
# in Zahl b's text and keys.
EARLY_INPUT = (
    ("digits", ("1", "2")),
    ("letters and Enter dropped with a beep each", ("1", "a", "2", browsers.ENTER, "x")),
    ("Backspace and the caret keys", ("1", "2", "3", browsers.BACKSPACE, browsers.LEFT, "9")),
    ("Tab, and Space on Berechnen", ("1", "2", browsers.TAB, "1", "8", browsers.TAB,
                                    browsers.SPACE)),
    ("Up and Down", (browsers.UP, browsers.UP, browsers.DOWN, browsers.UP)),
    ("a click on Zahl b's up arrow", "up arrow"),
    ("a tap on Zahl b's up arrow, on a touch screen", "tap on the up arrow"),
    ("a click on Berechnen after typing", ("1", "2", "Berechnen")),
    ("a click in Zahl b's text, and typing", ("Zahl b's text", "5", browsers.BACKSPACE, "7")),
)
STATE = """() => { const focus = document.activeElement;
    return {texts: ["Zahl a", "Zahl b", "Ergebnis"].map((n) => textOf(spinbutton(n))),
            focus: focus === document.body ? null : nameOf(focus),
            selection: focus && focus.tagName === "INPUT"
                ? [focus.selectionStart, focus.selectionEnd] : null,
            beeps: window.ggtBeeps}; }"""


def case_first_picture(page):
    """The page shows the window's first picture before the program has started, pixel for
    pixel the window the program then puts in its place: the same controls, texts, face, focus
    and selection."""
    page.call("(delay) => { sessionStorage.setItem('ggt-e2e-module-delay', delay); "
              "return true; }", PICTURE_DELAY_MS)
    try:
        page.browser.reload()
        page.poll("the first picture drawn in its face", """() => new Promise((drawn) =>
            requestAnimationFrame(() => requestAnimationFrame(() => drawn(
                document.querySelector("[data-ggt-first-picture]") !== null
                && window.ggtE2EEarly.readyAt === null
                && [...document.fonts].every((face) => face.status === "loaded")))))""")
        with tempfile.TemporaryDirectory(prefix="ggt-e2e-shots-") as folder:
            shots = [os.path.join(folder, name) for name in ("picture.png", "window.png")]
            page.browser.screenshot(shots[0])
            if page.call("() => window.ggtE2EEarly.readyAt !== null"):
                raise Failure("the program started before the first picture was taken")
            page.poll("the program started", "() => window.ggtE2EEarly.readyAt !== null")
            page.call("() => new Promise((drawn) => requestAnimationFrame(() => "
                      "requestAnimationFrame(() => drawn(true))))")
            page.browser.screenshot(shots[1])
            with open(shots[0], "rb") as picture, open(shots[1], "rb") as window:
                if picture.read() != window.read():
                    kept = tempfile.mkdtemp(prefix="ggt-e2e-first-picture-")
                    for shot in shots:
                        shutil.copy(shot, kept)
                    raise Failure(f"the first picture differs from the program's window: {kept}")
    finally:
        page.call("() => { sessionStorage.removeItem('ggt-e2e-module-delay'); return true; }")


def case_early_input(page):
    """Keys and presses that come before the program has started, while the page shows the
    window's first picture, give exactly what they give after the start: the fields' texts, the
    focus and the selection, the beeps; none lost, none twice."""
    up, text = (page.field_points("Zahl b")[place] for place in ("up", "text"))
    calculate = page.call("() => middle(button('Berechnen'))")
    try:
        for what, sent in EARLY_INPUT:
            def send():
                if sent == "up arrow":
                    page.browser.actions(pointer(move(up), PRESS, RELEASE))
                elif sent == "tap on the up arrow":
                    _tap(page, up)
                elif sent[-1] == "Berechnen":
                    page.keys(*sent[:-1])
                    page.click_at(calculate)
                elif sent[0] == "Zahl b's text":
                    page.click_at(text)
                    page.keys(*sent[1:])
                else:
                    page.keys(*sent)
            page.browser.touch_screen(sent == "tap on the up arrow")
            page.restart()
            send()
            after_start = page.call(STATE)
            # A busy machine can be slower to send than the module is held back: then again,
            # held back longer.
            for attempt in range(EARLY_ATTEMPTS):
                page.call("(delay) => { sessionStorage.setItem('ggt-e2e-module-delay', delay); "
                          "return true; }", MODULE_DELAY_MS << attempt)
                page.browser.reload()
                send()
                early = page.poll("the program started",
                                  "() => window.ggtE2EEarly.readyAt !== null && window.ggtE2EEarly")
                page.call("() => { sessionStorage.removeItem('ggt-e2e-module-delay'); "
                          "return true; }")
                if early["input"] and max(early["input"]) < early["readyAt"]:
                    break
                if attempt == EARLY_ATTEMPTS - 1:
                    raise Failure(f"{what}: sent at {early['input']} ms, not all before the "
                                  f"program started at {early['readyAt']} ms")
                page.restart()
            expect(f"{what}, sent before the start", page.call(STATE), after_start)
    finally:
        page.browser.touch_screen(False)
        page.call("() => { sessionStorage.removeItem('ggt-e2e-module-delay'); return true; }")


# The removal and disabled rows' form of three buttons, Eins, Zwei and Drei, once it is there.
TAB_ORDER_FORM = """() => document.getElementById("Eins") !== null
    && typeof Module.ggtTabOrderLength === "function" """


def _fixture_rows(page, table, address, ready, replay):
    """Replays each of the table's rows that the browser can on a fixture page of its own
    form, opened afresh at address(row) and ready once the page function ready holds; the
    program's page is opened again after. The failures, one line a row."""
    failures = []
    try:
        for row in rows.rows(table, page.browser.name):
            page.browser.open(address(row))
            try:
                page.poll("the fixture's form", ready)
                replay(row)
            except (Failure, browsers.BrowserError) as failure:
                failures.append(f"{table} row {row['name']!r}: {failure}")
    finally:
        page.browser.open(page.url)
        page.interactive()
    if failures:
        raise Failure("\n    " + "\n    ".join(failures))


def _focus_first(page, row):
    page.call("(name) => { document.getElementById(name).focus(); return true; }", row["from"])
    expect("focus before", page.focused(), row["from"])


def case_removal(page, fixture):
    """The shared removal rows on the form of three buttons that tests/web/fixture shows, as the
    program's window has no control that goes before it: the tab order holds Eins and Drei
    alone once Zwei is removed, and the key takes the focus past where Zwei was."""
    def replay(row):
        _focus_first(page, row)
        left = page.call("() => { Module.ggtRemoveZwei(); return [Module.ggtTabOrderLength(), "
                         "document.getElementById('Zwei') === null]; }")
        expect("the tab order's length and Zwei gone", left, [2, True])
        page.keys(rows.chord(row["key"]))
        expect(f"focus after {row['key']}", page.focused(), row["focus"])

    _fixture_rows(page, "removal", lambda row: fixture.url, TAB_ORDER_FORM, replay)


def case_disabled(page, fixture):
    """The shared disabled rows on the removal rows' form of three buttons: Zwei disabled in the
    page, the key takes the focus past it, and Zwei stays in the tab order."""
    def replay(row):
        _focus_first(page, row)
        page.call("() => { document.getElementById('Zwei').disabled = true; return true; }")
        page.keys(rows.chord(row["key"]))
        expect(f"focus after {row['key']}", page.focused(), row["focus"])
        expect("the tab order's length", page.call("() => Module.ggtTabOrderLength()"), 3)

    _fixture_rows(page, "disabled", lambda row: fixture.url, TAB_ORDER_FORM, replay)


def case_captions(page, fixture):
    """The shared caption rows on a form of one focused button that tests/web/fixture shows
    with the row's caption, as the program's window has no caption with an "&": the button
    shows the caption as it is, a screen reader reads it so, and the key that a mark would make
    clicks nothing."""
    def address(row):
        return (f"http://127.0.0.1:{fixture.port}/caption.html?"
                + urllib.parse.urlencode({"caption": row["caption"]}))

    def replay(row):
        expect("the button's text",
               page.call("() => document.getElementById('Button').textContent"), row["caption"])
        expect("the button's name", page.focused(), row["caption"])
        page.keys(rows.chord(row["key"]))
        expect(f"clicks after {row['key']}", page.call("() => Module.ggtCaptionClicks()"), 0)
        expect(f"the focus after {row['key']}",
               page.call("() => document.activeElement.id"), "Button")

    _fixture_rows(page, "captions", address, """() => {
        const button = document.getElementById("Button");
        return button !== null && document.activeElement === button
            && typeof Module.ggtCaptionClicks === "function"; }""", replay)


def _rows_case(table):
    def case(page):
        rows.replay_table(page, table)

    case.__name__ = f"case_rows_{table}"
    case.__doc__ = f"The shared {table} rows (tests/widgets/rows/rows.json)."
    return case


# The behaviours every lane replays, a case for each table.
ROW_CASES = tuple(_rows_case(table) for table in rows.tables())
CASES = ROW_CASES + (case_start, case_layout, case_calculations, case_overflow, case_step_keys,
                     case_arrows, case_touch, case_phone_keyboard, case_small_screens,
                     case_focus_select, case_presses_beside_controls, case_system_menu,
                     case_endings, case_axe, case_colour_settings, case_first_picture, case_early_input)
# The window's own parts under the pointer and the keyboard: its arrows held, its frame, its
# boxes and menu.
CASES += (case_arrow_holds, case_window_frame, case_tab_walk_passes, case_field_values,
          case_error_box)
# What the window is beside the fields: inactive under a box, its texts not to be selected.
CASES += (case_owner_inactive, case_select_only_fields, case_button_focus)
# Only Chromium lets a test read its accessibility tree and compose text as an input method
# does (through its DevTools protocol).
CHROMIUM_CASES = (case_accessibility, case_end_announced, case_input_method)
# The cases that change what the server does, offline last: they are given the server too.
SERVER_CASES = (case_update, case_offline)


# The cases on the fixture's pages, given its server.
FIXTURE_CASES = (case_removal, case_disabled, case_captions)


def _name(case):
    return case.__name__.removeprefix("case_")


def main():
    browser_name, site, fixture_site = sys.argv[1], sys.argv[2], sys.argv[3]
    cases = CASES + (CHROMIUM_CASES if browser_name == "chromium" else ())
    cases += FIXTURE_CASES + SERVER_CASES
    only = os.environ.get("GGT_WEB_CASES")
    if only:
        # A misspelt name would otherwise run nothing and pass.
        known = {_name(c) for c in CASES + CHROMIUM_CASES + FIXTURE_CASES + SERVER_CASES}
        unknown = sorted(set(only.split(",")) - known)
        if unknown:
            print(f"FAIL GGT_WEB_CASES names no case {', '.join(unknown)}; the cases: "
                  f"{', '.join(sorted(known))}")
            return 1
        cases = tuple(c for c in cases if _name(c) in only.split(","))
    server = Server(site, no_store=True)
    fixture = Server(fixture_site, no_store=True)
    started = time.monotonic()
    browser = browsers.BROWSERS[browser_name]()
    failures = 0
    try:
        page = Page(browser, server.url)
        browser.preload(rows.LANGUAGE)
        browser.preload(EARLY_WATCHER)
        browser.open(server.url)
        try:
            page.interactive()
        except Failure as failure:
            print(f"FAIL {browser_name} first visit: {failure}")
            return 1
        print(f"{browser_name}: interactive {time.monotonic() - started:.1f} s after start")
        for case in cases:
            name = _name(case)
            begun = time.monotonic()
            try:
                page.restart()
                if case in SERVER_CASES:
                    case(page, server)
                elif case in FIXTURE_CASES:
                    case(page, fixture)
                else:
                    case(page)
                print(f"PASS {browser_name} {name} ({time.monotonic() - begun:.1f} s)")
            except (Failure, browsers.BrowserError) as failure:
                failures += 1
                print(f"FAIL {browser_name} {name}: {failure}")
            except Exception:  # noqa: BLE001 - a broken case must not hide the others
                failures += 1
                print(f"FAIL {browser_name} {name}:")
                traceback.print_exc(file=sys.stdout)
    finally:
        browser.close()
        server.stop()
        fixture.stop()
    print(f"{browser_name}: {len(cases) - failures} of {len(cases)} cases passed in "
          f"{time.monotonic() - started:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
