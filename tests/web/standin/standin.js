// A stand-in for the real page while it is being built: the same elements, names and test seam.
"use strict";
window.ggtTest = { beeps: 0, exitStatus: null };
const client = document.getElementById("client");
const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal").value;
const beep = () => { window.ggtTest.beeps++; };
function readValue(text) {
  const m = /^ *([+-]?)(?:(\d+)|(?:\$|0x|0X|x|X)([0-9a-fA-F]+))$/.exec(text);
  if (!m) return 0;
  if (m[2] !== undefined) { const v = Number(m[1] + m[2]); return v < -2147483648 || v > 2147483647 ? 0 : v; }
  const digits = m[3].replace(/^0+/, ""); if (digits.length > 8) return 0;
  let v = parseInt(digits || "0", 16) | 0; return m[1] === "-" ? (-v) | 0 : v;
}
function label(text, left, top) {
  const l = document.createElement("div"); l.className = "c"; l.textContent = text;
  l.style.left = left + "px"; l.style.top = top + "px"; client.appendChild(l);
}
function field(name, left, top, width, height) {
  const box = document.createElement("div"); box.className = "field";
  Object.assign(box.style, { left: left + "px", top: top + "px", width: width + "px", height: height + "px" });
  const input = document.createElement("input"); input.value = "0"; input.setAttribute("role", "spinbutton");
  input.setAttribute("aria-label", name); input.setAttribute("aria-valuemin", "-2147483648");
  input.setAttribute("aria-valuemax", "2147483647");
  const sync = () => input.setAttribute("aria-valuetext", input.value);
  let pressed = false;
  input.addEventListener("mousedown", () => { pressed = true; });
  input.addEventListener("focus", () => { if (!pressed) input.select(); pressed = false; });
  input.addEventListener("beforeinput", (e) => {
    if (e.inputType === "insertText" && ![...e.data].every((c) => /[0-9+-]/.test(c) || c === separator)) { e.preventDefault(); beep(); }
  });
  input.addEventListener("input", sync);
  const step = (d) => { input.value = String((readValue(input.value) + d) | 0); sync(); };
  input.addEventListener("keydown", (e) => {
    if (e.key === "Enter") { e.preventDefault(); beep(); }
    if (e.key === "ArrowUp" || e.key === "ArrowDown") { e.preventDefault(); step(e.key === "ArrowUp" ? 1 : -1); }
  });
  for (const [cls, d] of [["up", 1], ["down", -1]]) {
    const a = document.createElement("div"); a.className = cls; a.setAttribute("aria-hidden", "true");
    let timer = null, over = false;
    const stop = () => { clearTimeout(timer); timer = null; };
    a.addEventListener("pointerdown", (e) => {
      e.preventDefault(); input.focus(); a.setPointerCapture(e.pointerId); over = true;
      const repeat = (ms) => { timer = setTimeout(() => { if (over) step(d); repeat(100); }, ms); };
      repeat(400);
    });
    a.addEventListener("pointermove", (e) => { const r = a.getBoundingClientRect();
      over = e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom; });
    a.addEventListener("pointerup", () => { if (timer !== null && over) step(d); stop(); });
    box.appendChild(a);
  }
  box.appendChild(input); client.appendChild(box); return input;
}
function button(caption, left, top, onclick) {
  const b = document.createElement("button"); b.className = "b"; b.textContent = caption;
  Object.assign(b.style, { left: left + "px", top: top + "px", width: "137px", height: "41px" });
  b.addEventListener("click", onclick); client.appendChild(b);
  b.addEventListener("keydown", (e) => {
    const order = [...client.querySelectorAll("input,button")];
    const i = order.indexOf(b);
    const to = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[e.key];
    if (to) { e.preventDefault(); order[(i + to + order.length) % order.length].focus(); }
  });
  return b;
}
function end() {
  document.getElementById("form").remove(); window.ggtTest.exitStatus = 0; window.close();
  const p = document.createElement("p"); p.textContent = "ggt wurde beendet. ";
  const r = document.createElement("button"); r.textContent = "Neu starten"; r.onclick = () => location.reload();
  p.appendChild(r); document.body.appendChild(p);
}
function errorBox(text) {
  const form = document.getElementById("form"); form.inert = true;
  const box = document.createElement("div"); box.id = "box"; box.style.left = "600px"; box.style.top = "500px"; box.setAttribute("role", "alertdialog");
  box.setAttribute("aria-modal", "true");
  box.innerHTML = '<div class="caption">ggt</div><p></p><button>OK</button>';
  box.querySelector("p").textContent = text; box.setAttribute("aria-label", "ggt");
  const focused = document.activeElement;
  box.querySelector("button").onclick = () => { box.remove(); form.inert = false; focused.focus(); };
  document.body.appendChild(box); box.querySelector("button").focus();
}
function gcd(a, b) {
  if ((a === -2147483648 && b === -1) || (a === -1 && b === -2147483648)) throw new Error("Ganzzahlüberlauf");
  return b === 0 ? a : gcd(b, a % b);
}
label("größter gemeinsamer Teiler von:", 40, 32);
const a = field("Zahl a", 24, 80, 177, 43);
label("und", 208, 88);
const b = field("Zahl b", 264, 80, 177, 43);
button("Berechnen", 160, 144, () => {
  try { e.value = String(gcd(readValue(a.value), readValue(b.value))); } catch (x) { errorBox(x.message + "."); }
});
const e = field("Ergebnis", 136, 208, 193, 43);
button("Schließen", 160, 264, end);
document.getElementById("closebox").onclick = end;
setTimeout(() => a.focus(), 30);
document.addEventListener("keydown", (ev) => {
  if (ev.key !== "Tab" || document.getElementById("box")) return;
  const order = [...client.querySelectorAll("input,button")];
  const i = order.indexOf(document.activeElement);
  ev.preventDefault(); order[(i + (ev.shiftKey ? -1 : 1) + order.length) % order.length].focus();
});
if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js");
