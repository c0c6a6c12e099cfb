#pragma once

#include <string>
#include <string_view>

// The texts the application object makes of its executable's name and of an error's message,
// as pure functions: nothing here needs a window.
namespace ApplicationText {

// How a toolkit puts a text into lower case; the case tables are the toolkit's own.
using LowerCase = std::u16string (*)(std::u16string_view text);

// The application title from the executable's file name, its directory already taken off: cut
// at the first full stop, its first character kept and the rest in lower case ("Project1.exe"
// gives "Project1"). A name that starts with a full stop leaves nothing: ".hidden" gives "".
std::u16string titleFromFileName(std::u16string_view fileName, LowerCase lowerCase);

// The text an error box shows: the message with a full stop appended when its last character
// sorts after "." (so "Fehler" gets one, "Fehler!" and "Fehler." do not). An empty message has
// no last character and stays empty.
std::u16string errorBoxText(std::u16string_view message);

// What the error box says for an error that is no std::exception.
std::u16string_view unknownErrorMessage();

// An error's what() text, UTF-8, as UTF-16; a malformed sequence becomes U+FFFD.
std::u16string fromUtf8(std::string_view text);

} // namespace ApplicationText
