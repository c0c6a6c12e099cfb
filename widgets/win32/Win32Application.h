#pragma once

#include "widgets/Application.h"

#include "widgets/win32/Win32Api.h"
#include "widgets/win32/Win32Handles.h"

#include <string_view>

// The hidden application window: it owns every form, so that the taskbar shows one button for
// the program, labelled with the title and showing the executable's icons, while the form's
// caption stays its own.
struct Application::Peer
{
    explicit Peer(std::u16string_view title);
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    ~Peer();

    HWND window = nullptr;
    Win32::OwnedIcon bigIcon;
    Win32::OwnedIcon smallIcon;
};
