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
