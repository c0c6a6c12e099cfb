"""The two browsers the page is tested in, behind one small interface: open a page, call a
function in it, perform W3C input actions. Chromium is driven through chromium-driver and
selenium; Firefox over WebDriver BiDi on its own remote port, as Debian has no geckodriver.

Both run headless, each with a fresh profile in a temporary folder, and only ever reach the
loopback server the caller names (run them inside a network namespace that has only lo: they
try to reach update and settings servers whatever their preferences say).
"""

import asyncio
import base64
import contextlib
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

# W3C key values.
BACKSPACE = "\ue003"
TAB = "\ue004"
KEYPAD_ENTER = "\ue006"
ENTER = "\ue007"
ESCAPE = "\ue00c"
SHIFT = "\ue008"
CONTROL = "\ue009"
ALT = "\ue00a"
SPACE = " "
END = "\ue010"
HOME = "\ue011"
LEFT = "\ue012"
UP = "\ue013"
RIGHT = "\ue014"
DOWN = "\ue015"
INSERT = "\ue016"
DELETE = "\ue017"
META = "\ue03d"

# Half a fingertip's contact with a touch screen, in CSS pixels.
FINGER_RADIUS = 10

# A function's source and its arguments become one expression whose value comes back as JSON,
# the same way from both browsers; a promise is awaited.
_CALL = "(async () => JSON.stringify(await ({function})(...{arguments})))()"


def _expression(function, arguments):
    return _CALL.format(function=function, arguments=json.dumps(list(arguments)))


class BrowserError(Exception):
    pass


class Chromium:
    name = "chromium"

    def __init__(self, window=(1024, 768)):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self._profile = tempfile.mkdtemp(prefix="ggt-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                         "--no-default-browser-check", "--disable-dev-shm-usage",
                         "--autoplay-policy=no-user-gesture-required",
                         f"--window-size={window[0]},{window[1]}",
                         f"--user-data-dir={self._profile}"):
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(30)
        self._window = self.driver.current_window_handle
        self._preloads = []

    def open(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def call(self, function, *arguments):
        return json.loads(self.driver.execute_script("return " + _expression(function, arguments)))

    def actions(self, *sources, release=True):
        """Performs the sources' actions; then releases every key and button still held, unless
        told not to (a later call's actions go on from what is held)."""
        self.driver.execute("actions", {"actions": list(sources)})
        # Unless the actions made the page close its window.
        if release and self.windows():
            self.driver.execute("clearActionState")

    def emulate_screen(self, size=None, density=1):
        """Gives the page a screen of size (width, height) CSS pixels at density device pixels
        to each, a phone's or a tablet's (a phone's browser lays the page out by its viewport
        meta element) where the density is above 1; None gives the browser's window back."""
        if size is None:
            self.cdp("Emulation.clearDeviceMetricsOverride")
        else:
            self.cdp("Emulation.setDeviceMetricsOverride", {
                "width": size[0], "height": size[1], "deviceScaleFactor": density,
                "mobile": density > 1})

    def screenshot(self, path):
        with open(path, "wb") as shot:
            shot.write(base64.b64decode(self.capture()))

    def touch_screen(self, on):
        """Makes the page's device a touch screen, or no longer one: the page sees touch points,
        and taps go through the browser's touch adjustment as on a phone."""
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": on, "maxTouchPoints": 1})

    def touch(self, *steps):
        """One finger's W3C pointer actions (pointerMove, pointerDown, pause, pointerUp), sent
        as the touch screen's own events through the DevTools protocol, with a fingertip's
        contact area, which touch adjustment goes by."""
        point, down = None, False
        for step in steps:
            kind = step["type"]
            if kind == "pause":
                time.sleep(step["duration"] / 1000)
                continue
            if kind == "pointerMove":
                point = {"x": step["x"], "y": step["y"], "radiusX": FINGER_RADIUS,
                         "radiusY": FINGER_RADIUS, "id": 0}
                if not down:
                    continue
            down = kind != "pointerUp"
            self.cdp("Input.dispatchTouchEvent", {
                "type": {"pointerMove": "touchMove", "pointerDown": "touchStart",
                         "pointerUp": "touchEnd"}[kind],
                "touchPoints": [point] if down else []})

    def windows(self):
        """1 while the window the test works in is open, 0 once it has closed."""
        return int(self._window in self.driver.window_handles)

    def open_closable(self, url):
        """Opens url in a window a script opened, one its page may close (Chromium lets a page
        close only such a window, or one with nothing in its history before the page);
        back_from_closable() returns to the window before."""
        self._before = self.driver.current_window_handle
        handles = set(self.driver.window_handles)
        self.driver.execute_script("window.open('about:blank', '_blank')")
        deadline = time.monotonic() + 30
        while not set(self.driver.window_handles) - handles:
            if time.monotonic() > deadline:
                raise BrowserError("window.open opened no window")
            time.sleep(0.02)
        self._window = (set(self.driver.window_handles) - handles).pop()
        self.driver.switch_to.window(self._window)
        # Chromium's preloads belong to the window they were given in.
        for source in self._preloads:
            self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        self.driver.get(url)

    def back_from_closable(self):
        self._window = self._before
        self.driver.switch_to.window(self._window)

    def preload(self, function):
        """Runs function in every document this browser loads from now on, before its own
        scripts."""
        self._preloads.append(f"({function})();")
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": self._preloads[-1]})

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def capture(self, box=None):
        """The viewport's rectangle box (left, top, width, height), or all of it, as a PNG, in
        base64."""
        parameters = {"format": "png"}
        if box is not None:
            left, top, width, height = box
            parameters["clip"] = {"x": left, "y": top, "width": width, "height": height,
                                  "scale": 1}
        return self.cdp("Page.captureScreenshot", parameters)["data"]

    def emulate_media(self, features):
        """The user's settings as the page's media queries see them: [{"name": "forced-colors",
        "value": "active"}, ...]; [] for none."""
        self.cdp("Emulation.setEmulatedMedia", {"features": features})

    def close(self):
        with contextlib.suppress(Exception):
            self.driver.quit()
        shutil.rmtree(self._profile, ignore_errors=True)


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class _Bidi:
    """A WebDriver BiDi connection on a thread of its own: commands wait for their answers;
    events are kept for whoever asks."""

    def __init__(self, url):
        import websockets.client

        self._loop = asyncio.new_event_loop()
        self._thread = threading.Thread(target=self._loop.run_forever, daemon=True)
        self._thread.start()
        self._next = 0
        self._waiting = {}
        self.events = []
        async def connect():
            return await websockets.client.connect(url, max_size=None)

        self._socket = self._run(connect())
        self._reader = asyncio.run_coroutine_threadsafe(self._read(), self._loop)

    def _run(self, coroutine, timeout=60):
        return asyncio.run_coroutine_threadsafe(coroutine, self._loop).result(timeout)

    async def _read(self):
        async for text in self._socket:
            message = json.loads(text)
            waiter = self._waiting.pop(message.get("id"), None)
            if waiter is not None:
                waiter.set_result(message)
            elif message.get("type") == "event":
                self.events.append(message)

    async def _send(self, method, params):
        self._next += 1
        waiter = self._loop.create_future()
        self._waiting[self._next] = waiter
        await self._socket.send(json.dumps({"id": self._next, "method": method, "params": params}))
        return await waiter

    def send(self, method, params, timeout=60):
        answer = self._run(self._send(method, params), timeout)
        if answer.get("type") == "error" or "error" in answer:
            raise BrowserError(f"{method}: {answer.get('error')}: {answer.get('message')}")
        return answer["result"]

    def close(self):
        with contextlib.suppress(Exception):
            self._run(self._socket.close(), 5)
        self._loop.call_soon_threadsafe(self._loop.stop)


class Firefox:
    name = "firefox"

    def __init__(self, window=(1024, 768), preferences=None):
        """preferences: the user's, by name, on top of those of a quiet start."""
        self._profile = tempfile.mkdtemp(prefix="ggt-firefox-")
        with open(os.path.join(self._profile, "user.js"), "w") as prefs:
            # Quiet first start; the network namespace keeps everything else off the network.
            for name, value in (("browser.shell.checkDefaultBrowser", False),
                                ("browser.startup.homepage_override.mstone", "ignore"),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                                ("dom.disable_open_during_load", False),
                                ("dom.allow_scripts_to_close_windows", False),
                                *(preferences or {}).items()):
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        port = _free_port()
        self._process = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self._profile,
             f"--remote-debugging-port={port}", f"--width={window[0]}", f"--height={window[1]}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or self._process.poll() is not None:
                    raise BrowserError("firefox-esr did not open its remote port")
                time.sleep(0.1)
        self.bidi = _Bidi(f"ws://127.0.0.1:{port}/session")
        self.bidi.send("session.new", {"capabilities": {"alwaysMatch": {}}})
        self.bidi.send("session.subscribe", {"events": ["browsingContext.contextDestroyed"]})
        # The first window of a headless Firefox never gets the focus; a window made this way
        # does.
        self.context = None
        self._new_context()

    def _new_context(self):
        self.context = self.bidi.send("browsingContext.create", {"type": "window"})["context"]

    def open(self, url):
        self.bidi.send("browsingContext.navigate",
                       {"context": self.context, "url": url, "wait": "complete"})

    def reload(self):
        self.bidi.send("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def call(self, function, *arguments):
        answer = self.bidi.send("script.evaluate", {
            "expression": _expression(function, arguments), "awaitPromise": True,
            "target": {"context": self.context}, "userActivation": False})
        if answer["type"] == "exception":
            details = answer["exceptionDetails"]
            raise BrowserError(f"script: {details.get('text')}")
        return json.loads(answer["result"]["value"])

    def actions(self, *sources, release=True):
        self.bidi.send("input.performActions", {"context": self.context, "actions": list(sources)})
        # Unless the actions made the page close its window.
        if release and self.windows():
            self.bidi.send("input.releaseActions", {"context": self.context})

    def emulate_screen(self, size=None, density=1):
        """The page's viewport at size (width, height) CSS pixels, at density device pixels to
        each; None gives the window's back. A desktop Firefox has no phone's layout: it shows
        the page at the viewport's width, as on a phone with its viewport meta element."""
        self.bidi.send("browsingContext.setViewport", {
            "context": self.context,
            "viewport": None if size is None else {"width": size[0], "height": size[1]},
            "devicePixelRatio": None if size is None else density})

    def screenshot(self, path):
        with open(path, "wb") as shot:
            shot.write(base64.b64decode(self.capture()))

    def touch_screen(self, on):
        """Touch input actions need no touch screen."""

    def touch(self, *steps):
        """One finger's W3C pointer actions, as touch input actions."""
        contact = {"width": 2 * FINGER_RADIUS, "height": 2 * FINGER_RADIUS}
        self.actions({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                      "actions": [{**step, **contact} if step["type"] == "pointerDown" else step
                                  for step in steps]})

    def preload(self, function):
        """Runs function in every document this browser loads from now on, before its own
        scripts."""
        self.bidi.send("script.addPreloadScript", {"functionDeclaration": function})

    def capture(self, box=None):
        parameters = {"context": self.context}
        if box is not None:
            left, top, width, height = box
            parameters["clip"] = {"type": "box", "x": left, "y": top, "width": width,
                                  "height": height}
        return self.bidi.send("browsingContext.captureScreenshot", parameters)["data"]

    def windows(self):
        tree = self.bidi.send("browsingContext.getTree", {})["contexts"]
        return sum(1 for context in tree if context["context"] == self.context)

    def open_closable(self, url):
        """Opens url in a new window, which its page may close; back_from_closable() returns to
        the window before."""
        self._before = self.context
        self._new_context()
        self.open(url)

    def back_from_closable(self):
        self.context = self._before

    def close(self):
        with contextlib.suppress(Exception):
            self.bidi.send("session.end", {}, timeout=5)
        self.bidi.close()
        self._process.terminate()
        try:
            self._process.wait(10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)


BROWSERS = {"chromium": Chromium, "firefox": Firefox}
