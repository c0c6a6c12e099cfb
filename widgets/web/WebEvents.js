// The one way page events reach the program: a listener for a C++ event target by its number.
// What the program throws never comes back through here (see WebControl.cpp).
Module["ggtListener"] = (target) => (event) => Module["ggtDispatch"](target, event);
// The program is known by its file's name, as on the desktop: the script's own.
if (typeof document !== "undefined" && document.currentScript && document.currentScript.src)
    Module["thisProgram"] = new URL(document.currentScript.src).pathname.split("/").pop();
Module["ggtRemove"] = (element) => element.remove();
// A modal box keeps the focus on its OK while it is open, as on the desktop: a press on the
// window beneath (which lands on the box's backdrop) or in the box beside OK moves no focus;
// OK is the box's one control, so Tab and Shift+Tab stay on it (the page's own order would
// leave the box, and the page); and should the box itself get the focus all the same, OK takes
// it back.
Module["ggtKeepFocusOnOk"] = (box) => {
    const ok = box.querySelector(".ggt-box-ok");
    box.addEventListener("mousedown", (event) => {
        if (event.target !== ok)
            event.preventDefault();
    });
    box.addEventListener("keydown", (event) => {
        if (event.key === "Tab") {
            event.preventDefault();
            ok.focus();
        }
    });
    box.addEventListener("focus", () => ok.focus());
};
// On the desktop only a field's text can be selected: neither a select-all from a button or the
// box's OK, nor a drag over the window from the desktop beside it selects a label's, a
// button's or the box's text.
Module["ggtSelectOnlyText"] = () => {
    document.addEventListener("selectstart", (event) => {
        const node = event.target;
        const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        if (!element || !(element.closest("input, textarea") || element.isContentEditable))
            event.preventDefault();
    });
};
// What was typed or pressed while the page showed the window's first picture, kept there
// (app/web/index.html.in), is handed to the program once it has started: each event again, in
// order, to where the browser would send it now, and, where the program does not prevent it,
// what the browser itself would have done with it then: type into a field, press a button with
// Space, focus what a press lands on.
Module["ggtHandOverEarlyInput"] = () => {
    const kept = window["ggtEarlyInput"] ? window["ggtEarlyInput"]() : [];
    // A finger lifted since is a pointer that no longer is, which cannot be captured: the
    // program's capture of it is then none, as for a press that has ended.
    const capture = Element.prototype.setPointerCapture;
    Element.prototype.setPointerCapture = function (pointer) {
        try {
            capture.call(this, pointer);
        } catch (gone) {
        }
    };
    try {
        Module["ggtReplay"](kept);
    } finally {
        Element.prototype.setPointerCapture = capture;
    }
};
Module["ggtReplay"] = (kept) => {
    let spaceOn = null;
    for (const event of kept) {
        const type = event.type;
        if (/^key/.test(type)) {
            const target = document.activeElement || document.body;
            if (!target.dispatchEvent(new KeyboardEvent(type, event))) {
                spaceOn = null;
            } else if (type === "keydown") {
                if (target.tagName === "INPUT")
                    Module["ggtEdit"](target, event);
                spaceOn = event.key === " " && target.tagName === "BUTTON" ? target : null;
            } else if (event.key === " " && target === spaceOn) {
                spaceOn = null;
                target.click();
            }
        } else if (type === "beforeinput") {
            const field = document.activeElement;
            if (field && field.tagName === "INPUT" && event.data)
                Module["ggtInput"](field, event.inputType, event.data, field.selectionStart,
                                   field.selectionEnd);
        } else {
            const at = document.elementFromPoint(event.clientX, event.clientY);
            const again = /^pointer/.test(type) ? new PointerEvent(type, event)
                                                : new MouseEvent(type, event);
            if (at && at.dispatchEvent(again) && type === "pointerdown" && event.button === 0)
                Module["ggtFocusAt"](at, event);
        }
    }
};
// A key's edit of a field's text, as the browser makes it.
Module["ggtEdit"] = (field, event) => {
    const key = event.key, text = field.value;
    const command = event.ctrlKey || event.metaKey;
    let start = field.selectionStart, end = field.selectionEnd;
    if (command && !event.altKey && key.toLowerCase() === "a") {
        field.select();
    } else if (["Home", "End", "ArrowLeft", "ArrowRight"].includes(key)) {
        const caret = key === "Home" ? 0 : key === "End" ? text.length
            : key === "ArrowLeft" ? (start < end ? start : Math.max(0, start - 1))
            : (start < end ? end : Math.min(text.length, end + 1));
        field.setSelectionRange(caret, caret);
    } else if (key === "Backspace" || key === "Delete") {
        if (start === end && key === "Backspace")
            start = Math.max(0, start - 1);
        else if (start === end)
            end = Math.min(text.length, end + 1);
        if (start < end)
            Module["ggtInput"](field, key === "Backspace" ? "deleteContentBackward"
                               : "deleteContentForward", null, start, end);
    } else if (!command && !event.altKey && Array.from(key).length === 1) {
        Module["ggtInput"](field, "insertText", key, start, end);
    }
};
Module["ggtInput"] = (field, inputType, data, start, end) => {
    const init = { inputType, data, bubbles: true, cancelable: true };
    if (!field.dispatchEvent(new InputEvent("beforeinput", init)))
        return;
    field.setRangeText(data || "", start, end, "end");
    init.cancelable = false;
    field.dispatchEvent(new InputEvent("input", init));
};
// A press focuses the control it lands on; in a field, with the caret where it was.
Module["ggtFocusAt"] = (at, event) => {
    const control = at.closest("input, button");
    if (!control)
        return;
    control.focus();
    if (control.tagName !== "INPUT")
        return;
    const place = document.caretPositionFromPoint
        && document.caretPositionFromPoint(event.clientX, event.clientY);
    const caret = place && place.offsetNode === control ? place.offset : control.value.length;
    control.setSelectionRange(caret, caret);
};
