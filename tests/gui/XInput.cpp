#include "XInput.h"

namespace TMB::test
{

namespace
{
    constexpr int timeoutMs = 10000;

    // The pointer rests a moment before a press, as a hand's does, so the window sees the move first.
    constexpr int settleMs = 30;

    juce::String buttonNumber (XInput::Button button)
    {
        return juce::String ((int) button);
    }
}

bool XInput::isAvailable()
{
    return run ({ "getmouselocation" });
}

bool XInput::moveTo (juce::Point<int> position)
{
    // Not --sync: that waits for a motion, and there is none when the pointer is already there.
    const auto moved = run ({ "mousemove", juce::String (position.x), juce::String (position.y) });
    juce::Thread::sleep (settleMs);
    return moved;
}

bool XInput::press (Button button)
{
    return run ({ "mousedown", buttonNumber (button) });
}

bool XInput::release (Button button)
{
    return run ({ "mouseup", buttonNumber (button) });
}

bool XInput::click (juce::Point<int> position, Button button)
{
    if (! moveTo (position) || ! press (button))
        return false;

    juce::Thread::sleep (settleMs);
    return release (button);
}

bool XInput::type (const juce::String& text)
{
    return run ({ "type", "--", text });
}

bool XInput::run (const juce::StringArray& arguments)
{
    juce::StringArray command { "xdotool" };
    command.addArray (arguments);

    juce::ChildProcess xdotool;

    if (! xdotool.start (command, juce::ChildProcess::wantStdErr))
        return false;

    // xdotool prints at most a line, so it never waits for the pipe to be read.
    if (! xdotool.waitForProcessToFinish (timeoutMs))
    {
        xdotool.kill();
        return false;
    }

    return xdotool.getExitCode() == 0;
}

} // namespace TMB::test
