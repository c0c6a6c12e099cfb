#pragma once

#include "widgets/Application.h"

#include <string>
#include <string_view>

// The program in the page: its title, the error box, and its end.
struct Application::Peer
{
    explicit Peer(const char *programName);

    // From the program's file name, as on the desktop: it labels the page's tab.
    std::u16string title;
    // The running program's end has been asked for.
    bool ending = false;

    // The modal error box, over the window of form.
    void showErrorBox(std::u16string_view text, const Form *over);
    // Ends the program once the event being handled has returned: the forms go, then the
    // runtime exits with status 0.
    void end();
};
