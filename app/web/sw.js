// Starts the page without a network: every file of the site is kept on the first visit and
// served from there, while a fresh copy is fetched for the next start whenever one comes.
const CACHE = "ggt";
const FILES = ["./", "index.html", "ggt.js", "ggt.wasm", "tahoma.woff2", "manifest.webmanifest",
               "icon.svg", "icon-192.png", "icon-512.png"];

function withoutQuery(address) {
    const url = new URL(address);
    url.search = "";
    return url.href;
}

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET")
        return;
    event.respondWith(caches.open(CACHE).then(async (cache) => {
        // A file is kept once, whatever query its address has (?test, a link's tracking): the
        // fresh copy replaces every copy kept for its path, so the next start is served it.
        const kept = await cache.match(event.request, { ignoreSearch: true });
        const fresh = fetch(event.request).then((response) => {
            if (response.ok) {
                const copy = response.clone();
                event.waitUntil(cache.delete(event.request, { ignoreSearch: true })
                    .then(() => cache.put(withoutQuery(event.request.url), copy)));
            }
            return response;
        });
        if (kept) {
            event.waitUntil(fresh.catch(() => undefined));
            return kept;
        }
        return fresh;
    }));
});
