// The one way page events reach the program: a listener for a C++ event target by its number.
// What the program throws never comes back through here (see WebControl.cpp).
Module['ggtListener'] = function (target) {
    return function (event) {
        Module['ggtDispatch'](target, event);
    };
};
// The program is known by its file's name, as on the desktop: the script's own.
if (typeof document !== 'undefined' && document.currentScript && document.currentScript.src)
    Module['thisProgram'] = new URL(document.currentScript.src).pathname.split('/').pop();
Module['ggtRemove'] = function (element) {
    element.remove();
};
// A modal box keeps the focus on its OK while it is open, as on the desktop: a press on the
// window beneath (which lands on the box's backdrop) or in the box beside OK moves no focus;
// OK is the box's one control, so Tab and Shift+Tab stay on it (the page's own order would
// leave the box, and the page); and should the box itself get the focus all the same, OK takes
// it back.
Module['ggtKeepFocusOnOk'] = function (box) {
    var ok = box.querySelector('.ggt-box-ok');
    box.addEventListener('mousedown', function (event) {
        if (event.target !== ok)
            event.preventDefault();
    });
    box.addEventListener('keydown', function (event) {
        if (event.key === 'Tab') {
            event.preventDefault();
            ok.focus();
        }
    });
    box.addEventListener('focus', function () {
        ok.focus();
    });
};
// A window's system menu, as a desktop's window manager gives it: the caption's icon and
// Alt+Space open it, Wiederherstellen greyed where the window is not maximised and Maximieren
// where it is; Up and Down move between the other entries, round; Enter, Space or a click
// chooses one, which clicks the caption's box that does the same (the program takes the
// click), as a double click on the icon clicks the close box. Escape, a choice or a press
// anywhere outside close the menu; the focus goes back where it was, unless the press takes it.
Module['ggtSystemMenu'] = function (frame) {
    var $ = frame.querySelector.bind(frame);
    var icon = $('.ggt-system'), menu = $('[role="menu"]'), close = $('.ggt-close');
    var entries = [].slice.call(menu.querySelectorAll('[role=menuitem]'));
    var boxes = [$('.ggt-maximise'), $('.ggt-maximise'), close];
    var before;
    var usable = function (e) { return e.getAttribute('aria-disabled') != 'true'; };
    var shut = function (focusBack) {
        if (menu.hidden) return;
        menu.hidden = true;
        if (focusBack && before) before.focus();
    };
    var choose = function (at) { shut(true); boxes[at].click(); };
    icon.addEventListener('pointerdown', function (event) {
        if (event.button || !menu.hidden) return shut(!event.button);
        var maximised = frame.classList.contains('ggt-maximised'), place = icon.getBoundingClientRect();
        entries[0].setAttribute('aria-disabled', !maximised);
        entries[1].setAttribute('aria-disabled', maximised);
        before = document.activeElement;
        // Below the icon, wherever the menu's place is measured from: the viewport, or the
        // window where that is scaled (its transform then holds what is fixed in it).
        menu.style.left = menu.style.top = '0';
        menu.hidden = false;
        var origin = menu.getBoundingClientRect();
        var scale = frame.getBoundingClientRect().width / frame.offsetWidth;
        menu.style.left = (place.left - origin.left) / scale + 'px';
        menu.style.top = (place.bottom - origin.top) / scale + 'px';
        entries[maximised ? 0 : 1].focus();
    });
    icon.addEventListener('dblclick', function () { shut(false); close.click(); });
    // A press in the window outside the menu closes it before the press is handled, even where
    // the press itself moves no focus (the client area, a label, the caption bar): the window
    // then gets the focus back where it was. The icon's own press toggles the menu.
    frame.addEventListener('pointerdown', function (event) {
        if (!menu.contains(event.target) && event.target !== icon) shut(true);
    }, true);
    frame.addEventListener('keydown', function (event) {
        if (event.key == ' ' && event.altKey && !event.ctrlKey && !event.metaKey && menu.hidden) {
            event.preventDefault();
            icon.dispatchEvent(new PointerEvent('pointerdown'));
        }
    });
    menu.addEventListener('pointerdown', function (event) {
        if (!usable(event.target) || entries.indexOf(event.target) < 0) event.preventDefault();
    });
    menu.addEventListener('click', function (event) {
        var at = entries.indexOf(event.target);
        if (at >= 0 && usable(event.target)) choose(at);
    });
    menu.addEventListener('keydown', function (event) {
        var key = event.key, at = entries.indexOf(document.activeElement), step = 0;
        event.preventDefault();
        event.stopPropagation();
        if (key == 'Escape') shut(true);
        else if ((key == 'Enter' || key == ' ') && at >= 0) choose(at);
        else step = key == 'ArrowDown' ? 1 : key == 'ArrowUp' ? entries.length - 1 : 0;
        for (var i = 0; step && i < entries.length; ++i) {
            at = (at + step) % entries.length;
            if (usable(entries[at])) return entries[at].focus();
        }
    });
    menu.addEventListener('focusout', function (event) {
        if (!menu.contains(event.relatedTarget)) shut(false);
    });
};
