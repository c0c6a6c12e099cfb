#pragma once

// The Win32 API. Its kernel32 declares a function Beep, which would clash with the form
// library's namespace of that name; here it is declared under another name, which nothing uses.
#define Beep Win32KernelBeep
#include <windows.h>
#undef Beep
