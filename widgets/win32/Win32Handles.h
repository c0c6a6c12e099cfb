#pragma once

#include "widgets/win32/Win32Api.h"

#include <memory>
#include <type_traits>

// One owner per kind of handle, each giving its handle back to the system when it goes, so
// that no release is paired with its acquisition by hand. A null handle owns nothing.

namespace Win32 {

struct GdiObjectDeleter
{
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A font, brush, bitmap or pen made here, deleted with its owner.
template<typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;
using OwnedFont = GdiObject<HFONT>;

// A window's device context, or the screen's for no window, from GetDC (or, for the whole
// window with its frame, GetWindowDC) to ReleaseDC.
class WindowContext
{
public:
    enum class Area { Client, Whole };

    explicit WindowContext(HWND window, Area area = Area::Client)
        : m_window(window), m_context(area == Area::Whole ? GetWindowDC(window) : GetDC(window))
    { }
    WindowContext(const WindowContext &) = delete;
    WindowContext &operator=(const WindowContext &) = delete;
    ~WindowContext()
    {
        if (m_context != nullptr)
            ReleaseDC(m_window, m_context);
    }

    HDC get() const { return m_context; }

private:
    HWND m_window;
    HDC m_context;
};

// The painting context of a window's WM_PAINT, from BeginPaint to EndPaint.
class PaintContext
{
public:
    explicit PaintContext(HWND window) : m_window(window), m_context(BeginPaint(window, &m_paint))
    { }
    PaintContext(const PaintContext &) = delete;
    PaintContext &operator=(const PaintContext &) = delete;
    ~PaintContext() { EndPaint(m_window, &m_paint); }

    HDC get() const { return m_context; }
    const PAINTSTRUCT &paint() const { return m_paint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint {};
    HDC m_context;
};

// A memory device context compatible with another, from CreateCompatibleDC to DeleteDC.
class MemoryContext
{
public:
    explicit MemoryContext(HDC compatible) : m_context(CreateCompatibleDC(compatible)) { }
    MemoryContext(const MemoryContext &) = delete;
    MemoryContext &operator=(const MemoryContext &) = delete;
    ~MemoryContext()
    {
        if (m_context != nullptr)
            DeleteDC(m_context);
    }

    HDC get() const { return m_context; }

private:
    HDC m_context;
};

// An object selected into a device context, the one it replaced selected back when this goes.
// It goes before the context does, and before the object.
class Selection
{
public:
    Selection(HDC context, HGDIOBJ object)
        : m_context(context), m_previous(SelectObject(context, object))
    { }
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;
    ~Selection()
    {
        if (m_previous != nullptr && m_previous != HGDI_ERROR)
            SelectObject(m_context, m_previous);
    }

private:
    HDC m_context;
    HGDIOBJ m_previous;
};

} // namespace Win32
