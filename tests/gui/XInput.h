#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TMB::test
{

/**
    Real mouse input on the test's X display, through Debian's xdotool (which
    drives the server's XTest extension): the server moves its pointer and
    presses its buttons exactly as for a user's mouse, so the window under
    the pointer gets ordinary X events. Being a program of its own, it serves
    the 32-bit test build as well. Positions are in the root window's pixels;
    every call returns once xdotool has handed its event to the server
    (and is false when it could not).
*/
class XInput
{
public:
    enum class Button
    {
        left = 1,
        middle = 2,
        right = 3
    };

    /**
        Long enough between two presses for a toolkit not to take them for a
        double-click (JUCE counts clicks within 400 ms).
    */
    static constexpr int doubleClickPauseMs = 600;

    /** True when xdotool runs and reaches the display. */
    static bool isAvailable();

    static bool moveTo (juce::Point<int> position);
    static bool press (Button button);
    static bool release (Button button);

    /** Moves there, presses and releases. */
    static bool click (juce::Point<int> position, Button button = Button::left);

    /** Types `text` on the keyboard, into whatever has the keyboard focus. */
    static bool type (const juce::String& text);

private:
    static bool run (const juce::StringArray& arguments);
};

} // namespace TMB::test
