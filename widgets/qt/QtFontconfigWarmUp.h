#pragma once

#include <thread>

// fontconfig reads its configuration (some sixty XML files) and its font caches the first time
// anything asks it for a font: about 28 M instructions, the largest single part of the start,
// which Qt would spend when the window's first font is looked up. Read on a thread of its own
// while the application is made (the platform plugin loaded, the display connected), it is
// ready by the time the window is built.
//
// The thread reads the environment and the locale as it goes, and the C library lets neither
// change beside such a reading. As Qt starts, it sets the locale from the environment, so that
// is done first, as Qt would; and a platform plugin takes a launcher's startup notification
// (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN) out of the environment, so with one there nothing
// is read ahead and fontconfig is read when first needed, as without this.
class FontconfigWarmUp
{
public:
    // Begins the reading.
    FontconfigWarmUp();
    // Waits until the reading has ended.
    ~FontconfigWarmUp();

    FontconfigWarmUp(const FontconfigWarmUp &) = delete;
    FontconfigWarmUp &operator=(const FontconfigWarmUp &) = delete;

private:
    std::thread m_reading;
};
