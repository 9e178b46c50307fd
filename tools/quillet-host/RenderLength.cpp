#include "RenderLength.h"

namespace TMB
{

namespace
{
    // VST3 reports a tail in whole samples, which reaches the host as a
    // number of seconds; a quotient this close to a whole number is one.
    constexpr double wholeSampleTolerance = 1.0e-6;
    constexpr int secondsDecimals = 3;
}

RenderLength::RenderLength (juce::int64 input, double tailSeconds, double rate, bool tail) noexcept
    : inputSamples (input), reportedTailSamples (toSamples (tailSeconds, rate)), sampleRate (rate), renderTail (tail)
{
}

juce::int64 RenderLength::toSamples (double tailSeconds, double sampleRate) noexcept
{
    if (! (tailSeconds > 0.0) || ! (sampleRate > 0.0))
        return 0;

    if (tailSeconds > maximumTailSeconds)
        return -1;

    // A tail between two samples is rounded up: rounding down would cut its last sample.
    const auto exact = tailSeconds * sampleRate;
    const auto nearest = std::round (exact);
    return (juce::int64) (std::abs (exact - nearest) <= wholeSampleTolerance ? nearest : std::ceil (exact));
}

bool RenderLength::isTailEndless() const noexcept
{
    return reportedTailSamples < 0;
}

juce::int64 RenderLength::getInputSamples() const noexcept
{
    return inputSamples;
}

juce::int64 RenderLength::getReportedTailSamples() const noexcept
{
    return reportedTailSamples;
}

juce::int64 RenderLength::getTailSamples() const noexcept
{
    return renderTail ? juce::jmax ((juce::int64) 0, reportedTailSamples) : 0;
}

juce::int64 RenderLength::getTotalSamples() const noexcept
{
    return inputSamples + getTailSamples();
}

juce::String RenderLength::describeSamples (juce::int64 numSamples) const
{
    return juce::String (numSamples) + " samples (" + juce::String ((double) numSamples / sampleRate, secondsDecimals) + " s)";
}

juce::String RenderLength::describe() const
{
    auto text = describeSamples (getTotalSamples()) + ": the input's " + juce::String (inputSamples) + " samples";

    if (reportedTailSamples == 0)
        return text + "; the plug-in reports no tail";

    if (isTailEndless())
        return text + ", without the plug-in's endless tail (--no-tail)";

    if (! renderTail)
        return text + ", without the plug-in's tail of " + describeSamples (reportedTailSamples) + " (--no-tail)";

    return text + ", then the plug-in's tail of " + describeSamples (reportedTailSamples);
}

} // namespace TMB
