#pragma once

#include "tests/app/Layout.h"

#include <QRect>

// The window as designed, in tests/app/cases.json, in Qt's terms.
inline QRect designed(const char *name)
{
    const Layout::Bounds bounds = Layout::bounds(name);
    return { bounds.left, bounds.top, bounds.width, bounds.height };
}

inline QRect designedFrame()
{
    return { Layout::frame.left, Layout::frame.top, Layout::frame.width, Layout::frame.height };
}
