"""The page as the browser tests and benchmarks work it: a loopback server for the site, and the
form's controls found as a screen reader finds them (spin buttons by name, buttons by caption),
worked with W3C input actions.

The page's test seam: opened with ?test, it counts the beeps in window.ggtBeeps (a headless
Firefox keeps its audio suspended); window.ggtExitStatus holds the runtime's exit status once
the program has ended.
"""

import contextlib
import functools
import http.server
import os
import threading
import time

import browsers

TIMEOUT = float(os.environ.get("GGT_E2E_TIMEOUT", "10"))


class Failure(Exception):
    pass


def expect(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    # The module must come with its own type, or the browsers refuse to compile it streaming.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *arguments):
        pass

    def end_headers(self):
        # Kept out of the browser's own cache, so that only the service worker can start the
        # page offline.
        if self.server.no_store:
            self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):  # noqa: N802 - the name http.server calls
        # The folder served now (Server.serve): a connection the browser opened ahead of
        # time was taken before.
        self.directory = self.server.folder
        delay = self.server.delays.get(self.path.split("?", 1)[0].lstrip("/"))
        if delay:
            time.sleep(delay)
        super().do_GET()

    def log_request(self, code="-", size="-"):
        requested = getattr(self.server, "requested", None)
        if requested is not None:
            requested.append(self.path)


class Server:
    """The site's folder over http on 127.0.0.1; stop() and start() keep the port, so that a
    page controlled by its service worker can be opened again without the network."""

    def __init__(self, folder, log=False, no_store=False):
        self.folder = folder
        self.no_store = no_store
        self.port = 0
        self._server = None
        # The paths asked for, when log is set.
        self.requested = [] if log else None
        # Seconds the server waits before it sends a file, by its name (Server.delay).
        self.delays = {}
        self.start()

    def start(self):
        handler = functools.partial(_QuietHandler, directory=self.folder)
        http.server.ThreadingHTTPServer.allow_reuse_address = True
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self._server.server_address[1]
        self._server.requested = self.requested
        self._server.no_store = self.no_store
        self._server.delays = self.delays
        self._server.folder = self.folder
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def delay(self, name, seconds):
        """From now on waits that long before it sends the file name, as a slow network would."""
        self.delays[name] = seconds

    def serve(self, folder):
        """Serves another folder from now on."""
        self.folder = folder
        self._server.folder = folder

    def stop(self):
        self._server.shutdown()
        self._server.server_close()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/?test"


# Helpers every call into the page starts with: the controls by their accessible names.
_FIND = """
const nameOf = (el) => (el.getAttribute("aria-label")
    || (el.getAttribute("aria-labelledby") || "").split(" ").filter(Boolean)
        .map((id) => document.getElementById(id).textContent).join(" ")
    || (el.labels && el.labels.length ? el.labels[0].textContent : "")
    || (el.tagName === "INPUT" ? "" : el.textContent)).trim();
const spinbutton = (name) => [...document.querySelectorAll('[role="spinbutton"], input')]
    .find((el) => nameOf(el) === name) || null;
const inDialog = (el) => el.closest('[role="alertdialog"], [role="dialog"], dialog') !== null;
const button = (caption) => [...document.querySelectorAll('button, [role="button"]')]
    .find((el) => el.textContent.trim() === caption && !el.closest('[aria-hidden="true"]'))
    || null;
const dialog = () => [...document.querySelectorAll('[role="alertdialog"], dialog[open]')]
    .find((el) => el.getClientRects().length > 0) || null;
const caption = (text) => [...document.querySelectorAll("body *")]
    .find((el) => el.children.length === 0 && el.textContent.trim() === text
        && el.getClientRects().length > 0) || null;
// The close box: the last control on the caption bar, at its right end.
const closeBox = () => {
    let bar = caption("Form1");
    while (bar && !bar.querySelector('button, [role="button"]')) bar = bar.parentElement;
    const boxes = bar ? bar.querySelectorAll('button, [role="button"]') : [];
    return boxes.length ? boxes[boxes.length - 1] : null;
};
const textOf = (el) => (el.value !== undefined ? el.value : el.textContent);
const middle = (el) => { const r = el.getBoundingClientRect();
    return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; };
"""


def _js(body):
    return "(...args) => {" + _FIND + "return (" + body + ")(...args); }"


# A field's points: its text, left of its arrows, and its arrows inside the right edge, found
# where the field's box is (the arrows may be drawn in the field itself).
_FIELD_POINTS = _js("""(name) => {
    const el = spinbutton(name); if (!el) return null;
    let box = el; while (box.parentElement && box.parentElement.getBoundingClientRect().width
        <= el.getBoundingClientRect().width + 4 && box.parentElement !== document.body)
        box = box.parentElement;
    const r = box.getBoundingClientRect();
    const x = Math.round(r.right - 10);
    return {text: [Math.round(r.left + 40), Math.round(r.top + r.height / 2)],
            up: [x, Math.round(r.top + r.height / 4)],
            down: [x, Math.round(r.bottom - r.height / 4)]};
}""")


def key_presses(*keys):
    """Each key down and up in turn; a tuple is a chord, its keys held in order."""
    actions = []
    for key in keys:
        chord = key if isinstance(key, tuple) else (key,)
        actions += [{"type": "keyDown", "value": k} for k in chord]
        actions += [{"type": "keyUp", "value": k} for k in reversed(chord)]
    return {"type": "key", "id": "keyboard", "actions": actions}


def pointer(*steps):
    return {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": list(steps)}


def move(point):
    return {"type": "pointerMove", "x": point[0], "y": point[1], "origin": "viewport",
            "duration": 0}


PRESS = {"type": "pointerDown", "button": 0}
RELEASE = {"type": "pointerUp", "button": 0}


def pause(ms):
    return {"type": "pause", "duration": ms}


# Runs in every document before the page's scripts: a close of the window from the page notes
# the exit status first, where the next window of the same site can read it; and a session can
# ask for the window to stay open, as a browser keeps a tab the user opened.
CLOSE_WATCHER = """() => {
    const close = window.close.bind(window);
    window.close = () => {
        localStorage.setItem("ggt-e2e-closed", JSON.stringify({status: window.ggtExitStatus}));
        if (sessionStorage.getItem("ggt-e2e-keep-tab") !== "yes") close();
    };
}"""


class Page:
    """One browser's window on the site."""

    def __init__(self, browser, url):
        self.browser = browser
        self.url = url
        browser.preload(CLOSE_WATCHER)

    def call(self, body, *arguments):
        return self.browser.call(_js(body), *arguments)

    def poll(self, what, body, *arguments, timeout=TIMEOUT):
        """Until body, a function in the page or one in Python, returns something true."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            with contextlib.suppress(browsers.BrowserError):
                last = body(*arguments) if callable(body) else self.call(body, *arguments)
                if last:
                    return last
            time.sleep(0.02)
        raise Failure(f"timed out waiting for {what} (last seen: {last!r})")

    def interactive(self):
        """Waits until the program has started: its window in the place of the first picture
        the page shows before, the focus in Zahl a, its "0" selected."""
        self.poll("the focus in Zahl a with its 0 selected", """() => {
            const el = spinbutton("Zahl a");
            return el !== null && document.activeElement === el && textOf(el) === "0"
                && el.selectionStart === 0 && el.selectionEnd === 1
                && document.querySelector("[data-ggt-first-picture]") === null;
        }""")

    def restart(self):
        self.browser.reload()
        self.interactive()

    def keys(self, *keys):
        self.browser.actions(key_presses(*keys))

    def type(self, text):
        self.keys(*text)

    def field_points(self, name):
        points = self.call(_FIELD_POINTS, name)
        if points is None:
            raise Failure(f"no spin button named {name!r}")
        return points

    def click_at(self, point):
        self.browser.actions(pointer(move(point), PRESS, RELEASE))

    def click_field(self, name):
        self.click_at(self.field_points(name)["text"])

    def click_button(self, caption):
        point = self.call("(c) => { const b = button(c); return b && middle(b); }", caption)
        if point is None:
            raise Failure(f"no button {caption!r}")
        self.click_at(point)

    def text(self, name):
        return self.call("(n) => { const el = spinbutton(n); return el && textOf(el); }", name)

    def focused(self):
        """The focused control's accessible name or caption."""
        return self.call("() => { const el = document.activeElement; "
                         "return el === document.body ? null : nameOf(el); }")

    def selection(self, name):
        return self.call("(n) => { const el = spinbutton(n); "
                         "return [el.selectionStart, el.selectionEnd]; }", name)

    def replace(self, name, text):
        self.click_field(name)
        self.keys((browsers.CONTROL, "a"))
        self.type(text)

    def paste(self, name, text):
        """Pastes text into the field, replacing its text, through the clipboard: copied first
        from a scratch text area of the test's own."""
        self.call("""(t) => { const s = document.createElement("textarea");
            s.id = "ggt-e2e-scratch"; s.value = t;
            s.style.cssText = "position:fixed;left:0;top:0;width:80px;height:20px";
            document.body.appendChild(s); s.focus(); s.select(); return true; }""", text)
        self.keys((browsers.CONTROL, "c"))
        self.call("() => { document.getElementById('ggt-e2e-scratch').remove(); return true; }")
        self.click_field(name)
        self.keys((browsers.CONTROL, "a"), (browsers.CONTROL, "v"))

    def pixels(self, box):
        """The colours on screen in the viewport's rectangle box (left, top, width, height), a
        list of rows of "rrggbb" strings, read from a screenshot by the page itself."""
        return self.browser.call("""async (png, width, height) => {
            const image = new Image();
            image.src = "data:image/png;base64," + png;
            await image.decode();
            const canvas = document.createElement("canvas");
            canvas.width = width;
            canvas.height = height;
            const context = canvas.getContext("2d");
            context.drawImage(image, 0, 0);
            const data = context.getImageData(0, 0, width, height).data, rows = [];
            for (let y = 0; y < height; ++y) {
                const row = [];
                for (let x = 0; x < width; ++x) row.push([0, 1, 2].map((c) =>
                    data[(y * width + x) * 4 + c].toString(16).padStart(2, "0")).join(""));
                rows.push(row);
            }
            return rows; }""", self.browser.capture(box), box[2], box[3])

    def beeps(self):
        return self.call("() => window.ggtBeeps")

    def exit_status(self):
        return self.call("() => window.ggtExitStatus")
