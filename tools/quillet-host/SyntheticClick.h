#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TMB
{

/**
    A left click at a point of an X display, as a host's test harness gives
    one: the pointer is moved there (so that whatever asks where the mouse
    is, such as a menu that opens at the mouse, finds it there), then a
    button press and a release are sent to the innermost window under it.

    The events are sent with XSendEvent, which needs nothing but Xlib, so
    the 32-bit build works without a 32-bit XTest library. They carry the
    server's current time, as real input does. Each call opens a connection
    of its own to the display named by $DISPLAY.
*/
class SyntheticClick
{
public:
    /** Clicks at `position` (in physical pixels of the root window); false when the display cannot be reached. */
    static bool send (juce::Point<int> position);
};

} // namespace TMB
