#pragma once

// Xlib's macros (None, Status, Bool...) must not reach JUCE's headers: include this after them.
#include <X11/Xlib.h>

#include <memory>

namespace TMB
{

struct XDisplayCloser
{
    void operator() (Display* display) const noexcept { XCloseDisplay (display); }
};

/** A connection of its own to the display named by $DISPLAY; null when it cannot be opened. */
using XConnection = std::unique_ptr<Display, XDisplayCloser>;

inline XConnection openXConnection()
{
    return XConnection (XOpenDisplay (nullptr));
}

/**
    Holds the other clients of the display while it lives, so that no window
    goes between finding it and using it: a request naming a window that is
    gone is an X error, which ends a process without JUCE's handlers.
*/
class ScopedServerGrab
{
public:
    explicit ScopedServerGrab (Display* d) : display (d) { XGrabServer (display); }

    ~ScopedServerGrab()
    {
        XUngrabServer (display);
        XFlush (display);
    }

    ScopedServerGrab (const ScopedServerGrab&) = delete;
    ScopedServerGrab& operator= (const ScopedServerGrab&) = delete;

private:
    Display* display;
};

} // namespace TMB
