#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace TMB
{

/**
    The plug-in's output meter, computed by the host from the rendered output.

    A host cannot read the meter of a plug-in through VST3, so this follows the
    plug-in's own rule: the level is the largest magnitude of the current
    sample over all channels, or the previous level decayed with a 200 ms time
    constant, whichever is larger; the read-out maps -60 dBFS to 0 and 0 dBFS
    to 1, in single precision as the plug-in does.
*/
class MeterReadout
{
public:
    static constexpr double decaySeconds = 0.2;
    static constexpr float decibelRange = 60.0f;

    explicit MeterReadout (double sampleRate) noexcept;

    template <typename Sample>
    void add (const juce::AudioBuffer<Sample>& buffer, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double largest = 0.0;

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                largest = juce::jmax (largest, std::abs ((double) buffer.getSample (ch, i)));

            level = juce::jmax (largest, level * decay);
        }
    }

    double getLevel() const noexcept;

    /** The meter's value: 0 at -60 dBFS, 1 at 0 dBFS, not limited. */
    double getReading() const noexcept;

private:
    double decay;
    double level = 0.0;
};

} // namespace TMB
