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
