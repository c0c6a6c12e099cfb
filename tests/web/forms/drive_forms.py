#!/usr/bin/python3
"""Drives the page of three forms (forms_probe.cpp) in a real browser: the first form made is
the main one, which the program shows active; closing the others ends nothing, closing it ends
the program, whose forms then go in reverse order of creation; an error that is no standard
exception, from a button, and one from a page event the toolkit takes, each come to the error
box, after which the program goes on.

Usage (as CTest runs it): with-loopback-only /usr/bin/python3 drive_forms.py BROWSER FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import browsers  # noqa: E402
from page import Failure, Page, Server, expect  # noqa: E402

FORMS = ("First", "Second", "Third")
RUNNING = "() => window.ggtExitStatus === undefined"


def shown(page):
    return page.call("(names) => names.filter((name) => caption(name) !== null)", list(FORMS))


def click(page, element_id):
    point = page.call("(id) => { const el = document.getElementById(id);"
                      " return el && el.getClientRects().length ? middle(el) : null; }",
                      element_id)
    if point is None:
        raise Failure(f"no {element_id} on the page")
    page.click_at(point)


def error_box(page, what):
    """The error box the last step opened: its text, once it is closed with Enter."""
    text = page.poll(f"the error box after {what}",
                     "() => { const d = dialog(); return d && d.textContent; }")
    expect(f"focus in the error box after {what}", page.focused(), "OK")
    page.keys(browsers.ENTER)
    page.poll(f"the error box after {what} to close", "() => dialog() === null")
    expect(f"the program running after the error box for {what}", page.call(RUNNING), True)
    return text


def drive(page):
    page.poll("the three forms shown", lambda: shown(page) == list(FORMS))
    expect("the control with the focus at start", page.call(
        "() => document.activeElement.id"), "First_close")

    click(page, "First_throw")
    error_box(page, "a button's handler throwing what is no std::exception")
    expect("the forms after that error", shown(page), list(FORMS))
    click(page, "probe-event")
    text = error_box(page, "a page event's handler throwing")
    if "Ereignisfehler" not in text:
        raise Failure(f"the error box for the page event's error: {text!r}")

    # Closing a form other than the main one ends nothing.
    for name in ("Third", "Second"):
        click(page, f"{name}_close")
        page.poll(f"{name} closed", lambda name=name: name not in shown(page))
    # An end would have come by now: it follows the event that asked for it at once.
    page.call("() => new Promise((done) => setTimeout(() => done(true), 50))")
    expect("the program after closing Third and Second", page.call(RUNNING), True)
    expect("the forms shown after closing Third and Second", shown(page), ["First"])

    click(page, "First_close")
    status = page.poll("the program's end after closing First",
                       "() => window.ggtExitStatus !== undefined && [window.ggtExitStatus]")
    expect("the exit status", status, [0])
    expect("the forms in the order they went", page.call("() => window.ggtProbe.destroyed"),
           ["Third", "Second", "First"])


def main():
    browser_name, folder = sys.argv[1], sys.argv[2]
    server = Server(folder, no_store=True)
    browser = browsers.BROWSERS[browser_name]()
    try:
        page = Page(browser, server.url)
        browser.open(server.url)
        drive(page)
    except (Failure, browsers.BrowserError) as failure:
        print(f"FAIL {browser_name} forms: {failure}")
        return 1
    finally:
        browser.close()
        server.stop()
    print(f"PASS {browser_name} forms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
