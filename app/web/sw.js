// Starts the page without a network, from one version of the site kept whole. The build writes
// below each file's SHA-256 (its first 128 bits) and the version, a hash of them all
// (app/web/stamp-site.py), so a changed site is a changed worker, which the browser installs
// beside the one running. It fetches every file of its version into a cache of its own, each
// checked against its hash, and only once that cache is complete takes the old one's place,
// at once, and deletes the old cache. A start is served from one cache alone: it never pairs
// files of two versions.
const VERSION = "";
const FILES = {"index.html": "", "ggt.js": "", "ggt.wasm": "", "tahoma.woff2": "",
               "manifest.webmanifest": "", "icon.svg": "", "icon-192.png": "", "icon-512.png": ""};
const CACHE = "ggt-" + VERSION;
// Opened once for every request the worker serves: a start is a little sooner.
const opened = caches.open(CACHE);

function hex(digest) {
    return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A file as the server sends it now, unless it is not the one of this version (a site being
// replaced on its server, a copy in the browser's own cache).
async function fetchOfThisVersion(name) {
    const response = await fetch(name, { cache: "no-cache" });
    if (!response.ok)
        throw new Error(`${name}: ${response.status}`);
    const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
    if (hex(digest).slice(0, 32) !== FILES[name])
        throw new Error(`${name} is not of version ${VERSION}`);
    return response;
}

// A failed install leaves the version before in place; the browser tries again on a later
// visit.
self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const names = Object.keys(FILES);
        const responses = await Promise.all(names.map(fetchOfThisVersion));
        const cache = await caches.open(CACHE);
        // The page's own address is its index.html.
        await cache.put("./", responses[names.indexOf("index.html")].clone());
        await Promise.all(names.map((name, at) => cache.put(name, responses[at])));
        // Where the browser can, it serves the files of this version itself, without waking
        // this worker, which would make each start later. An address with a query comes to the
        // worker, which serves it from the same cache.
        if (event.addRoutes)
            await event.addRoutes({
                condition: { requestMethod: "GET", urlPattern: new URLPattern({ search: "" }) },
                source: { cacheName: CACHE },
            });
    })());
});

// A page that is running asks the version waiting to take over once it has all of its own
// files; with no page open, the browser lets it take over at the next start.
self.addEventListener("message", (event) => {
    if (event.data === "take over")
        self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    // A file is the same whatever query its address has (?test, a link's tracking).
    event.respondWith(opened
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((kept) => kept || fetch(event.request)));
});
