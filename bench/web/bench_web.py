#!/usr/bin/python3
"""The page's cost to a visitor: bytes of a first visit, time from navigation to the window
complete and focused and to the program ready, against a floor, and the module's memory after
start. Prints figures and asserts none.

Usage: with-loopback-only /usr/bin/python3 bench_web.py SITE FLOOR [ROUNDS [WARMUP]]
SITE is the folder make web builds; FLOOR a hand-written page with the same elements and no
module. Each figure is seen by a watcher each browser runs in the document before the page's
own scripts (WATCHER below); the floor is held to its window complete and focused.
"""

import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import browsers  # noqa: E402
from page import Server  # noqa: E402

# Runs before the page's scripts: notes when the window is first complete and focused, on every
# event that can make it so and every frame: the focus in Zahl a with its "0" selected, and the
# page's own face (Tahoma, where the page has one) loaded, so that its text is on the screen;
# when the program is ready, its window in the place of the page's first picture (a page
# without a first picture has it when it is complete); and the module's memory when it is made.
WATCHER = """() => {
    const focused = () => { const el = document.activeElement;
        return el && el.getAttribute && el.getAttribute("aria-label") === "Zahl a"
            && el.value === "0" && el.selectionStart === 0 && el.selectionEnd === 1; };
    const drawn = () => [...document.fonts].every((face) => face.status === "loaded"
        || face.family.replace(/"/g, "") !== "Tahoma");
    const check = () => {
        const now = performance.now();
        if (window.ggtFocusedAt === undefined && focused())
            window.ggtFocusedAt = now;
        if (window.ggtCompleteAt === undefined && focused() && drawn())
            window.ggtCompleteAt = now;
        if (window.ggtReadyAt === undefined && window.ggtCompleteAt !== undefined
            && document.querySelector("[data-ggt-first-picture]") === null)
            window.ggtReadyAt = now;
    };
    for (const type of ["focusin", "select", "selectionchange"])
        document.addEventListener(type, check, true);
    document.fonts.addEventListener("loadingdone", check);
    new MutationObserver(check).observe(document, {childList: true, subtree: true});
    const frame = () => { check(); if (window.ggtReadyAt === undefined)
        requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
    const keep = (result) => { const instance = result.instance || result;
        window.ggtInstantiatedAt = performance.now();
        window.ggtMemories = Object.values(instance.exports || {})
            .filter((e) => e instanceof WebAssembly.Memory); return result; };
    for (const name of ["instantiate", "instantiateStreaming"]) {
        const original = WebAssembly[name];
        WebAssembly[name] = (...a) => original.apply(WebAssembly, a).then(keep);
    }
}"""
# The figures of a start, in the order they come.
FIGURES = (("focused", "ggtFocusedAt"), ("complete", "ggtCompleteAt"), ("ready", "ggtReadyAt"))
LABELS = {"focused": "Zahl a focused, its 0 selected",
          "complete": "the window complete and focused (its face loaded)",
          "ready": "the program ready (its window in the first picture's place)"}


def kib(count):
    return f"{count / 1024:.1f} KiB"


# Files a web server sends as they are: their formats are compressed already.
COMPRESSED = (".png", ".woff2")


def transfer(site, fetched):
    """Each file as a web server sends it: gzipped (level 6, the usual default), but for the
    formats that are compressed already."""
    rows = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            packed = len(gzip.compress(data, 6))
            sent = len(data) if name.endswith(COMPRESSED) else packed
            rows.append((os.path.relpath(path, site), len(data), packed, sent))
    rows.sort()
    print(f"{'file':32} {'bytes':>9} {'gzip':>9} {'sent':>9}  first visit")
    for name, size, packed, sent in rows:
        print(f"{name:32} {size:9} {packed:9} {sent:9}  {'yes' if name in fetched else 'no'}")
    for column, label in ((2, "every file gzipped"), (3, "as sent")):
        total = sum(r[column] for r in rows)
        visit = sum(r[column] for r in rows if r[0] in fetched)
        print(f"{label}: all files {total} bytes = {kib(total)}, the files a first visit "
              f"fetches {visit} bytes = {kib(visit)}; target at most 64 KiB (65536 bytes)")


def wait_started(browser, timeout=30):
    """The start's figures, in ms after navigation, once the program is ready."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        at = browser.call("() => window.ggtReadyAt === undefined ? null : ["
                          + ", ".join(f"window.{name}" for _, name in FIGURES) + "]")
        if at is not None:
            return dict(zip((figure for figure, _ in FIGURES), at))
        time.sleep(0.01)
    raise RuntimeError("the page did not start")


def first_visit(browser, server):
    """The files the browser asks for on its first visit, the service worker's too."""
    server.requested.clear()
    browser.open(server.url)
    wait_started(browser)
    browser.call("""() => navigator.serviceWorker ? navigator.serviceWorker.ready.then(
        () => true) : true""")
    time.sleep(1)
    fetched = {path.split("?")[0].lstrip("/") or "index.html" for path in server.requested}
    return {"index.html" if name.endswith("/") else name for name in fetched}


def memory(browser):
    figures = browser.call("""() => ({module: (window.ggtMemories || [])
            .reduce((sum, m) => sum + m.buffer.byteLength, 0),
        heap: performance.memory ? performance.memory.usedJSHeapSize : null})""")
    line = f"{browser.name}: the module's linear memory after start {figures['module']} bytes " \
           f"= {kib(figures['module'])}"
    if figures["heap"]:
        line += f"; JavaScript heap in use {kib(figures['heap'])}"
    print(line)


# Where the page's time goes: when each of its files had arrived, and when the document's own
# parsing was done, after navigation.
MILESTONES = """() => {
    const at = {};
    for (const entry of performance.getEntriesByType("resource"))
        at[entry.name.split("/").pop()] = entry.responseEnd;
    const navigation = performance.getEntriesByType("navigation")[0];
    at["DOMContentLoaded"] = navigation.domContentLoadedEventEnd;
    at["load"] = navigation.loadEventEnd;
    if (window.ggtInstantiatedAt !== undefined) at["module instantiated"] = window.ggtInstantiatedAt;
    at["complete and focused"] = window.ggtCompleteAt;
    at["program ready"] = window.ggtReadyAt;
    return at;
}"""


def plain(address):
    """The address a visitor opens: without the tests' query."""
    return address.split("?")[0]


def navigation_rounds(browser, urls, rounds, warmup):
    """Interleaved: each round opens both, the order alternating; returns per-round times, and
    the page's milestones per round."""
    times = {name: [] for name in urls}
    milestones = []
    for index in range(warmup + rounds):
        order = list(urls) if index % 2 == 0 else list(urls)[::-1]
        measured = {}
        for name in order:
            browser.open(urls[name])
            measured[name] = wait_started(browser)
            if name == "ggt" and index >= warmup:
                milestones.append(browser.call(MILESTONES))
        if index >= warmup:
            for name in urls:
                times[name].append(measured[name])
    return times, milestones


def main():
    site, floor = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    warmup = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    page_server, floor_server = Server(site, log=True), Server(floor)
    fetched = None
    for name, kind in browsers.BROWSERS.items():
        browser = kind()
        try:
            browser.preload(WATCHER)
            visited = first_visit(browser, page_server)
            fetched = fetched or visited
            memory(browser)
            times, milestones = navigation_rounds(
                browser, {"ggt": plain(page_server.url), "floor": plain(floor_server.url)},
                rounds, warmup)
        finally:
            browser.close()
        for figure, target in (("focused", None), ("complete", 1.10), ("ready", None)):
            ggt = [t[figure] for t in times["ggt"]]
            base = [t["complete"] for t in times["floor"]]
            ratios = [g / f for g, f in zip(ggt, base)]
            print(f"{name}: navigation to {LABELS[figure]}, ms, median of {rounds} rounds after "
                  f"{warmup}: ggt {statistics.median(ggt):.1f} (min {min(ggt):.1f}), floor's "
                  f"window complete and focused {statistics.median(base):.1f} "
                  f"(min {min(base):.1f}); median of per-round ratios "
                  f"{statistics.median(ratios):.3f} (min {min(ratios):.3f}, "
                  f"max {max(ratios):.3f})" + (f", target at most {target:.2f}" if target else ""))
        names = sorted({name for m in milestones for name in m},
                       key=lambda n: statistics.median(m.get(n, 0) for m in milestones))
        print(f"{name}: ggt's milestones after navigation, median ms: " + ", ".join(
            f"{n} {statistics.median(m[n] for m in milestones if n in m):.1f}" for n in names))
    print()
    transfer(site, fetched)
    page_server.stop()
    floor_server.stop()


if __name__ == "__main__":
    main()
