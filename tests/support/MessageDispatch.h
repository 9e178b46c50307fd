#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's own dispatch step, which its modal loops (compiled out here) run.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace TMB::test
{

/** Delivers the messages posted so far (asynchronous updates, clicks, timer ticks) on this, the message thread. */
inline void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
}

/** Delivers messages until `condition` holds, or a generous time has passed; returns the condition. */
template <typename Condition>
bool dispatchMessagesUntil (Condition condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        dispatchPendingMessages();
        juce::Thread::sleep (1);
    }

    return true;
}

} // namespace TMB::test
