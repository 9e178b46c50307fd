#pragma once

#include <juce_core/juce_core.h>

namespace TMB::test
{

/**
    Checks `condition()` until it holds, with `pause()` between two checks (a
    sleep, or the test's own message dispatch when the windows are its own),
    or until a generous time has passed; returns the condition.
*/
template <typename Condition, typename Pause>
bool waitUntil (Condition condition, Pause pause, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pause();
    }

    return true;
}

} // namespace TMB::test
