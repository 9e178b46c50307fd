/*
 * Runs a timer on Windows that flushes the component's pending repaints whenever the last recorded
 * vertical blank is too old.
 */
#include "RepaintFallback.h"

namespace TMB
{

namespace
{
    constexpr int repaintRateHz = 60;

    // A few frames at the slowest refresh rates a display runs at.
    constexpr juce::uint32 vBlankTimeoutMs = 100;
}

RepaintFallback::RepaintFallback (juce::Component& componentToRepaint)
    : component (componentToRepaint)
{
   #if JUCE_WINDOWS
    vBlankAttachment = juce::VBlankAttachment (&component, [this] { lastVBlankMs = juce::Time::getMillisecondCounter(); });
    startTimerHz (repaintRateHz);
   #endif
}

RepaintFallback::~RepaintFallback()
{
    stopTimer();
}

void RepaintFallback::timerCallback()
{
    // Unsigned subtraction survives the counter's wrap: from 0xFFFFFFF0 to 50 it gives 66 ms,
    // still under the limit.
    if (juce::Time::getMillisecondCounter() - lastVBlankMs < vBlankTimeoutMs)
        return;

    if (auto* peer = component.getPeer())
        peer->performAnyPendingRepaintsNow();
}

} // namespace TMB
