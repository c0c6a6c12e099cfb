#pragma once

#include "widgets/Application.h"

#include "widgets/win32/Win32Api.h"

#include <string_view>

// The hidden application window: it owns every form, so that the taskbar shows one button for
// the program, labelled with the title and showing the executable's icons, while the form's
// caption stays its own. It is shown just before the main form, and hidden as that closes.
struct Application::Peer
{
    explicit Peer(std::u16string_view title);
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    ~Peer();

    HWND window = nullptr;
};
