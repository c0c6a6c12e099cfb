"""The rows of tests/widgets/rows/rows.json, the behaviours every lane replays against the real
window, replayed in the page with W3C input actions.

The page is not reloaded between rows: each starts from the fields' texts written afresh, the
focus in Zahl_a, and Ergebnis showing a text no calculation writes. Only the rows typed with the
other decimal separator need a start of their own, as the program reads the browser's language
once.
"""

import json
import os

import browsers
from page import PRESS, RELEASE, Failure, expect, move, pointer

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "..", "widgets", "rows", "rows.json"), encoding="utf-8") as rows_file:
    TABLES = json.load(rows_file)

# W3C key values of the rows' keys; letters and digits are their own.
KEYS = {"Enter": browsers.ENTER, "KeypadEnter": browsers.KEYPAD_ENTER,
        "Backspace": browsers.BACKSPACE, "Delete": browsers.DELETE, "Escape": browsers.ESCAPE,
        "Home": browsers.HOME, "End": browsers.END, "Left": browsers.LEFT,
        "Right": browsers.RIGHT, "Up": browsers.UP, "Down": browsers.DOWN, "Tab": browsers.TAB,
        "Space": browsers.SPACE, "Insert": browsers.INSERT}
MODIFIERS = {"Shift": browsers.SHIFT, "Ctrl": browsers.CONTROL, "Alt": browsers.ALT,
             "Meta": browsers.META}

# Ergebnis shows this before each row: any calculation writes a number over it.
NOT_CALCULATED = "(nichts)"
# The browser's language while a row is typed, by the decimal separator it wants.
LANGUAGES = {".": "en-US", ",": "de-DE"}

# Runs in every document before the page's scripts: the browser's language for numbers, as a
# session asks for it.
LANGUAGE = """() => {
    const language = sessionStorage.getItem("ggt-e2e-language");
    if (!language) return;
    const Native = Intl.NumberFormat;
    Intl.NumberFormat = function (locales, options) {
        return new Native(locales === undefined ? language : locales, options);
    };
    Intl.NumberFormat.prototype = Native.prototype;
}"""

# The controls by the names the rows give them.
_CONTROLS = """
const control = (name) => document.getElementById(name);
const focusedName = () => { const el = document.activeElement;
    return el && el !== document.body ? el.id || null : null; };
"""


def applies(row, browser):
    """Whether the browser replays the row: a row says why not for the page in every browser
    (web) or in one (chromium, firefox)."""
    not_here = row.get("not", {})
    return "web" not in not_here and browser not in not_here


def rows(table, browser):
    return [row for row in TABLES[table]["rows"] if applies(row, browser)]


def chord(keys):
    *modifiers, key = keys.split("+")
    return tuple(MODIFIERS[name] for name in modifiers) + (KEYS.get(key, key),)


class Window:
    """The program's window as the rows work it."""

    def __init__(self, page):
        self.page = page

    def call(self, body, *arguments):
        return self.page.call("(...a) => {" + _CONTROLS + "return (" + body + ")(...a); }",
                              *arguments)

    def start(self, texts, selection=None):
        """The fields' texts written, the focus in Zahl_a, and its selection where asked for
        ("all" or "end")."""
        self.call("""(texts, selection) => {
            for (const [name, text] of Object.entries(texts)) control(name).value = text;
            const field = control("Zahl_a");
            if (document.activeElement !== field) field.focus();
            if (selection === "all") field.setSelectionRange(0, field.value.length);
            else if (selection === "end")
                field.setSelectionRange(field.value.length, field.value.length);
            return true; }""", {"Ergebnis": NOT_CALCULATED, **texts}, selection)
        expect("the focus at the row's start", self.focused(), "Zahl_a")

    def text(self, name):
        return self.call("(name) => control(name).value", name)

    def focused(self):
        return self.call("() => focusedName()")

    def selection(self, name):
        return self.call("(name) => [control(name).selectionStart, control(name).selectionEnd]",
                         name)

    def point(self, name, where):
        return self.call("""(name, where) => { const el = control(name);
            const target = where === "up" ? el.parentElement.querySelector(".ggt-up") : el;
            const r = target.getBoundingClientRect();
            return [Math.round(where === "up" ? r.left + r.width / 2 : r.left + 4),
                    Math.round(r.top + r.height / 2)]; }""", name, where)

    def replay(self, inputs):
        for given in inputs:
            if "type" in given:
                self.page.type(given["type"])
            elif "press" in given:
                self.page.keys(chord(given["press"]))
            elif "click" in given:
                self.page.click_at(self.point(given["click"], "text"))
            elif "focus" in given:
                self.call("(name) => { control(name).focus(); return true; }", given["focus"])
            elif "pressArrow" in given:
                # Released away from the arrow, so that no step rewrites the text.
                self.page.browser.actions(pointer(move(self.point(given["pressArrow"], "up")),
                                                  PRESS, move((2, 2)), RELEASE))
            else:
                raise Failure(f"no input in {given!r}")

    def tab_to(self, name):
        for _ in range(5):
            if self.focused() == name:
                return
            self.page.keys(browsers.TAB)
        expect("the focus after Tab", self.focused(), name)

    def nothing_calculated(self):
        expect("Ergebnis", self.text("Ergebnis"), NOT_CALCULATED)

    def operands_kept(self, calculated):
        expect("Zahl_a", self.text("Zahl_a"), "12")
        expect("Zahl_b", self.text("Zahl_b"), "-18")
        expect("Ergebnis", self.text("Ergebnis"), "-6" if calculated else NOT_CALCULATED)
        expect("the window open", self.call("() => control('Zahl_a') !== null"), True)


def typing(window, row):
    window.start({"Zahl_a": row["before"]},
                 "all" if row["start"] == "all selected" else "end")
    before = window.page.beeps()
    window.replay(row["input"])
    expect("Zahl_a", window.text("Zahl_a"), row["after"])
    expect("beeps", window.page.beeps() - before, row["beeps"])
    expect("the focus", window.focused(), "Zahl_a")
    window.nothing_calculated()


# The keys of each way of pasting, as a keyboard gives them: Ctrl and the letter "v" (an upper-case
# "V" from the driver comes as a key and a character of its own, which paste twice where the
# field makes the paste itself).
PASTE_KEYS = {"Ctrl+V": "Ctrl+v", "Shift+Insert": "Shift+Insert"}


def pasting(window, row):
    # Copied from a text area of the test's own, then pasted over Zahl_a's selected text.
    window.page.call("""(t) => { const s = document.createElement("textarea");
        s.id = "ggt-e2e-scratch"; s.value = t;
        s.style.cssText = "position:fixed;left:0;top:0;width:80px;height:20px";
        document.body.appendChild(s); s.focus(); s.select(); return true; }""", row["clipboard"])
    window.page.keys((browsers.CONTROL, "c"))
    window.page.call("() => { document.getElementById('ggt-e2e-scratch').remove(); return true; }")
    window.start({"Zahl_a": "0", "Zahl_b": "0"}, "all")
    before = window.page.beeps()
    window.replay([{"press": PASTE_KEYS[row["way"]]}])
    shown = row.get("text", row["clipboard"])
    expect("Zahl_a", window.text("Zahl_a"), shown)
    expect("beeps", window.page.beeps() - before, 0)
    window.nothing_calculated()
    # The value as the program reads it: the divisor of it and 0 is the value itself.
    window.page.click_button("Berechnen")
    expect("Ergebnis for the pasted text and 0", window.text("Ergebnis"), str(row["value"]))
    expect("Zahl_a after calculating", window.text("Zahl_a"), shown)


def stepping(window, row):
    window.start({"Zahl_a": row["before"]})
    before = window.page.beeps()
    window.replay([{"press": row["key"]}])
    expect("Zahl_a", window.text("Zahl_a"), row["after"])
    expect("the focus", window.focused(), "Zahl_a")
    expect("beeps", window.page.beeps() - before, 0)
    window.nothing_calculated()


def focus_selection(window, row):
    field = row["field"]
    window.start({field: "1234"})
    window.tab_to(row["from"])
    expect(f"{field} after losing the focus", window.text(field), "1234")
    window.replay(row["way"])
    expect("the focus", window.focused(), field)
    start, end = window.selection(field)
    if row["selected"]:
        expect(f"{field}'s selection", [start, end], [0, 4])
    elif start != end or end >= 4:
        raise Failure(f"{field} selected {start}..{end}; expected the caret where the press was")


def focus_out(window, row):
    window.start({"Zahl_a": row["text"]})
    window.replay([{"press": "Tab"}])
    expect("the focus", window.focused(), "Zahl_b")
    expect("Zahl_a", window.text("Zahl_a"), row["text"])
    window.nothing_calculated()


def tab_order(window, row):
    window.start({"Zahl_a": "12", "Zahl_b": "-18"})
    before = window.page.beeps()
    key = (row["modifiers"] + "+Tab").lstrip("+")
    for expected in row["visited"]:
        window.replay([{"press": key}])
        expect("the focus", window.focused(), expected)
    window.operands_kept(False)
    expect("beeps", window.page.beeps() - before, 0)


def button_keys(window, row):
    window.start({"Zahl_a": "12", "Zahl_b": "-18"})
    before = window.page.beeps()
    window.tab_to(row["from"])
    window.replay([{"press": row["key"]}])
    expect("the focus", window.focused(), row["focus"])
    window.operands_kept(row["calculates"])
    expect("beeps", window.page.beeps() - before, 0)


REPLAYS = {"typing": typing, "pasting": pasting, "stepping": stepping,
           "focusSelection": focus_selection, "focusOut": focus_out, "tabOrder": tab_order,
           "buttonKeys": button_keys}


def use_language(page, separator):
    """Starts the page again with the browser's language of that decimal separator, unless
    its language has it already."""
    current = page.call("() => new Intl.NumberFormat().formatToParts(1.5)"
                        ".find((p) => p.type === 'decimal').value")
    if current != separator:
        page.call("(language) => { sessionStorage.setItem('ggt-e2e-language', language); "
                  "return true; }", LANGUAGES[separator])
        page.restart()


# The tables the page's driver replays in cases of its own, on pages of their own forms
# (drive_web.py's case_removal, case_disabled and case_captions).
REPLAYED_ELSEWHERE = {"removal", "disabled", "captions"}


def tables():
    """The tables replayed here: every one but those replayed elsewhere."""
    return [name for name in TABLES if name != "comment" and name not in REPLAYED_ELSEWHERE]


def replay_table(page, table):
    """Every row of the table that the page can replay; the failures, one line a row."""
    window = Window(page)
    failures = []
    pending = rows(table, page.browser.name)
    if pending and table not in REPLAYS:
        raise Failure(f"{len(pending)} rows of the table {table} apply to the page, which has "
                      "no replay for them")
    # The rows of each separator together, after a start in its language where needed.
    for separator in (".", ","):
        now = [row for row in pending if row.get("separator", ".") == separator]
        if not now:
            continue
        use_language(page, separator)
        try:
            for row in now:
                try:
                    REPLAYS[table](window, row)
                except (Failure, browsers.BrowserError) as failure:
                    failures.append(f"{table} row {row['name']!r}: {failure}")
        finally:
            page.call("() => { sessionStorage.removeItem('ggt-e2e-language'); return true; }")
    if failures:
        raise Failure("\n    " + "\n    ".join(failures))
