#include "widgets/Beep.h"

#include <emscripten/val.h>

using emscripten::val;

// A short tone through Web Audio, the page's nearest to the system's beep. A page opened for
// testing keeps a count of beeps in window.ggtBeeps (a number only then): a browser without
// sound output, or one that keeps the audio suspended, plays nothing a test could hear.
void SystemBeep::ringSystemBeep()
{
    val window = val::global("window");
    if (const val count = window["ggtBeeps"]; count.isNumber())
        window.set("ggtBeeps", val(count.as<int>() + 1));
    static val context = val::null();
    if (context.isNull()) {
        const val AudioContext = window["AudioContext"];
        if (AudioContext.isUndefined())
            return;
        context = AudioContext.new_();
    }
    if (context["state"].as<std::string>() == "suspended")
        context.call<void>("resume");
    const double now = context["currentTime"].as<double>();
    val tone = context.call<val>("createOscillator");
    val volume = context.call<val>("createGain");
    tone["frequency"].set("value", val(800));
    volume["gain"].call<void>("setValueAtTime", val(0.2), val(now));
    volume["gain"].call<void>("exponentialRampToValueAtTime", val(0.001), val(now + 0.12));
    tone.call<val>("connect", volume).call<void>("connect", context["destination"]);
    tone.call<void>("start", val(now));
    tone.call<void>("stop", val(now + 0.12));
}
