#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    How long a render is: the input, then the tail that the plug-in reports,
    as a DAW's bounce renders it so that what rings on after the last input
    sample is not cut off; or the input alone, when the tail is left out.
*/
class RenderLength
{
public:
    /** Tails beyond this are taken as endless: a render cannot include them. */
    static constexpr double maximumTailSeconds = 3600.0;

    RenderLength (juce::int64 inputSamples, double tailSeconds, double sampleRate, bool renderTail) noexcept;

    /** The number of samples of a tail in seconds (0 for none, -1 for an endless one). */
    static juce::int64 toSamples (double tailSeconds, double sampleRate) noexcept;

    bool isTailEndless() const noexcept;

    juce::int64 getInputSamples() const noexcept;
    juce::int64 getReportedTailSamples() const noexcept;
    juce::int64 getTailSamples() const noexcept;
    juce::int64 getTotalSamples() const noexcept;

    /** One line for the summary: the length, and whether the tail is in it. */
    juce::String describe() const;

private:
    juce::String describeSamples (juce::int64 numSamples) const;

    juce::int64 inputSamples;
    juce::int64 reportedTailSamples;
    double sampleRate;
    bool renderTail;
};

} // namespace TMB
