#pragma once

#include "widgets/Application.h"

#include <string>
#include <string_view>

// The program in the page: its file name, the error box, and its end.
struct Application::Peer
{
    explicit Peer(const char *programPath);

    // The script's, as the executable's on the desktop: the title is made of it.
    std::u16string fileName;
    // The running program's end has been asked for.
    bool ending = false;

    // The modal error box, over the window of form.
    void showErrorBox(std::u16string_view caption, std::u16string_view text, const Form *over);
    // Ends the program once the event being handled has returned: the forms go, then the
    // runtime exits with status 0.
    void end();
};
