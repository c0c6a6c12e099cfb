"""accessibility.py GGT

Works the real program the way a screen reader's user would, over the AT-SPI accessibility bus
of the session it runs in (tests/support/with-xserver gives it a private one): finds its window,
checks each control's role and name, sets both numbers through the fields' Value and
EditableText interfaces, presses "Berechnen" through its action and reads the result. Then
"Schließen", pressed the same way, must end the program with exit code 0.
"""

import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 20.0

# Every control of the window, as assistive technology should see it: role and name.
EXPECTED = [
    (pyatspi.ROLE_LABEL, "größter gemeinsamer Teiler von:"),
    (pyatspi.ROLE_SPIN_BUTTON, "Zahl a"),
    (pyatspi.ROLE_LABEL, "und"),
    (pyatspi.ROLE_SPIN_BUTTON, "Zahl b"),
    (pyatspi.ROLE_PUSH_BUTTON, "Berechnen"),
    (pyatspi.ROLE_SPIN_BUTTON, "Ergebnis"),
    (pyatspi.ROLE_PUSH_BUTTON, "Schließen"),
]


def fail(message):
    print(f"accessibility: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        result = probe()
        if result:
            return result
        time.sleep(0.05)
    fail(f"timed out waiting for {what}")


def find_window(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        if app.name != "ggt":
            fail(f"the application is named {app.name!r}, not 'ggt'")
        for child in app:
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                return child
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def press(control):
    action = control.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{control.name!r} offers no press action, only {names}")
    action.doAction(names.index("Press"))


def text_of(control):
    return control.queryText().getText(0, -1)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        window = wait_for("the window on the accessibility bus", lambda: find_window(program.pid))
        if window.name != "Form1":
            fail(f"the window is named {window.name!r}, not 'Form1'")

        wanted = {role for role, _ in EXPECTED}
        found = wait_for("the window's controls", lambda: [
            (c.getRole(), c.name) for c in descendants(window) if c.getRole() in wanted
        ] if window.childCount else None)
        for entry in EXPECTED:
            if entry not in found:
                fail(f"no control {entry} among {found}")
        controls = {name: c for c in descendants(window) for role, name in EXPECTED
                    if c.getRole() == role and c.name == name}

        for name in ("Zahl a", "Zahl b", "Ergebnis"):
            field = controls[name]
            if text_of(field) != "0" or field.queryValue().currentValue != 0:
                fail(f"{name!r} does not start at 0: {text_of(field)!r}")
            if not field.getState().contains(pyatspi.STATE_EDITABLE):
                fail(f"{name!r} is not editable")
            if not field.getState().contains(pyatspi.STATE_FOCUSABLE):
                fail(f"{name!r} cannot take the focus")
            arrows = [(c.getRole(), c.name) for c in field]
            if arrows != [(pyatspi.ROLE_PUSH_BUTTON, "Aufwärts"),
                          (pyatspi.ROLE_PUSH_BUTTON, "Abwärts")]:
                fail(f"the arrow buttons of {name!r} are {arrows}")

        zahl_a, zahl_b, ergebnis = controls["Zahl a"], controls["Zahl b"], controls["Ergebnis"]
        zahl_a.queryValue().currentValue = 12
        wait_for("'Zahl a' to read 12", lambda: text_of(zahl_a) == "12")
        if not zahl_b.queryEditableText().setTextContents("-18"):
            fail("'Zahl b' refused its new text")
        wait_for("'Zahl b' to read -18", lambda: zahl_b.queryValue().currentValue == -18)

        for name in ("Berechnen", "Schließen"):
            if not controls[name].getState().contains(pyatspi.STATE_FOCUSABLE):
                fail(f"{name!r} cannot take the focus")
        press(controls["Berechnen"])
        wait_for("the result -6", lambda: text_of(ergebnis) == "-6")
        if ergebnis.queryValue().currentValue != -6:
            fail(f"'Ergebnis' shows -6 but its value is {ergebnis.queryValue().currentValue}")
        if (text_of(zahl_a), text_of(zahl_b)) != ("12", "-18"):
            fail("the inputs changed on calculating")

        press(controls["Schließen"])
        try:
            status = program.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("'Schließen' did not end the program")
        if status != 0:
            fail(f"the program ended with exit code {status}")
        print("accessibility: every control found and named; 12 and -18 gave -6")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


if __name__ == "__main__":
    main()
