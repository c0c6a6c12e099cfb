#pragma once

#include <functional>

// The system's default beep. Every rejected keystroke rings it through here, so a test can
// observe it by installing a listener in place of the sound.
namespace SystemBeep {

void ring();

// Replaces the sound with listener (an empty one restores the sound).
void setListenerForTesting(std::function<void()> listener);

// The toolkit's own beep.
void ringSystemBeep();

} // namespace SystemBeep
