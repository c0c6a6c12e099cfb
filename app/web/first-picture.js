// Draws the window's first picture into a built site's page: runs the program (ggt.js and
// ggt.wasm of the site) in the page on a DOM without a screen (jsdom, Debian's node-jsdom),
// and writes the window it shows, as markup, between the page's <!--first picture--> and
// <!--/first picture-->, marked as the picture (data-ggt-first-picture), with the focused
// control marked (autofocus, and its selection in data-ggt-selection) for the page's own script
// to focus it. So the page shows the window the
// program makes, before the program has started, and the program then puts its own in its
// place.
//
// usage: node first-picture.js SITE [PAGE]
// PAGE is the page to draw into (SITE/index.html by default, its first picture drawn again);
// the page with the picture is written to SITE/index.html.
'use strict';

const fs = require('fs');
const path = require('path');
const url = require('url');
const util = require('util');
const { JSDOM, VirtualConsole } = require('jsdom');

const START = '<!--first picture-->';
const END = '<!--/first picture-->';
const TIMEOUT_MS = 10000;

function fail(message) {
    process.stderr.write(`first-picture.js: ${message}\n`);
    process.exit(1);
}

const [site, source] = process.argv.slice(2);
if (!site)
    fail('usage: node first-picture.js SITE [PAGE]');
const target = path.join(site, 'index.html');
const page = fs.readFileSync(source || target, 'utf8');
const start = page.indexOf(START);
const end = page.indexOf(END);
if (start < 0 || end < start)
    fail(`${source || target} has no ${START}${END}`);
const before = page.slice(0, start + START.length);
const after = page.slice(end);

const console = new VirtualConsole();
console.on('jsdomError', (error) => fail(`the page: ${error.stack || error}`));
const dom = new JSDOM(before + after, {
    url: url.pathToFileURL(target).href,
    runScripts: 'dangerously',
    resources: 'usable',
    virtualConsole: console,
    beforeParse(window) {
        // What the runtime and the toolkit take from a browser that jsdom has not: the module
        // fetched, text decoded, fonts loaded (the labels measure their line once the face has
        // come: the page's own run does that), the view a desktop's, and an element shown where
        // nothing hides it.
        delete window.WebAssembly.instantiateStreaming;
        window.fetch = (address) => Promise.resolve({
            ok: true,
            arrayBuffer: () => Promise.resolve(fs.readFileSync(
                path.join(site, new URL(address, window.location.href).pathname.split('/').pop()))),
        });
        window.TextDecoder = util.TextDecoder;
        Object.defineProperty(window.document, 'fonts',
                              { value: { load: () => new Promise(() => {}) } });
        Object.defineProperty(window.HTMLHtmlElement.prototype, 'clientWidth', { get: () => 1280 });
        Object.defineProperty(window.HTMLHtmlElement.prototype, 'clientHeight', { get: () => 800 });
        window.Element.prototype.getClientRects = function () {
            return this.closest('[hidden]') ? [] : [{}];
        };
    },
});

const begun = Date.now();
(function shown() {
    const document = dom.window.document;
    const frame = document.querySelector('.ggt-window:not([hidden])');
    if (!frame) {
        if (Date.now() - begun > TIMEOUT_MS)
            fail(`the program showed no window in ${TIMEOUT_MS} ms`);
        setTimeout(shown, 5);
        return;
    }
    frame.setAttribute('data-ggt-first-picture', '');
    // A field's text is its value, which markup carries as the attribute.
    for (const field of frame.querySelectorAll('input'))
        field.setAttribute('value', field.value);
    const focus = document.activeElement;
    if (focus && frame.contains(focus) && focus !== frame) {
        focus.setAttribute('autofocus', '');
        if (focus.tagName === 'INPUT')
            focus.setAttribute('data-ggt-selection', `${focus.selectionStart} ${focus.selectionEnd}`);
    }
    fs.writeFileSync(target, before + frame.outerHTML + after);
    process.exit(0);
})();
