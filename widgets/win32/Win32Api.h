#pragma once

// The Win32 API.
#include <windows.h>
