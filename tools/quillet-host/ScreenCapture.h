#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace TMB
{

/**
    Pixels as an X display shows them, read from the root window.

    JUCE can snapshot only what it draws itself; a hosted plug-in's editor is
    an X window of the plug-in's own, embedded in the host's, so the one way
    to see its face from the host is to read the screen. The area must not be
    covered by another window. Each call opens a connection of its own to the
    display named by $DISPLAY.
*/
class ScreenCapture
{
public:
    /** A window that the display shows directly on its root window. */
    struct ShownWindow
    {
        unsigned long id = 0;

        /** Where it lies, in physical pixels of the root window. */
        juce::Rectangle<int> area;

        /**
            Whether it bypasses the window manager: menus, tooltips and other
            pop-ups, which lie above every other window.
        */
        bool isPopup = false;
    };

    /** True when the display named by $DISPLAY can be opened. */
    static bool isDisplayAvailable();

    /**
        The screen's pixels in `area` (in physical pixels of the root window)
        as an RGB image, clipped to the screen; an invalid image when the
        display cannot be opened or nothing of the area is on the screen.
    */
    static juce::Image grab (juce::Rectangle<int> area);

    /** The windows that the display shows now, from the bottom of the stack to the top; empty without a display. */
    static std::vector<ShownWindow> findShownWindows();

    /** Whether the two images hold the same pixels (invalid images are never equal). */
    static bool samePixels (const juce::Image& a, const juce::Image& b);

    /** Whether every pixel of the image has one colour. */
    static bool isUniform (const juce::Image& image);
};

} // namespace TMB
