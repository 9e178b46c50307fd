#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace TMB
{

/** Peak and RMS level over every channel and sample that passes through it. */
class LevelStatistics
{
public:
    template <typename Sample>
    void add (const juce::AudioBuffer<Sample>& buffer, int numSamples) noexcept
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const auto* samples = buffer.getReadPointer (ch);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = (double) samples[i];
                peak = juce::jmax (peak, std::abs (x));
                sumOfSquares += x * x;
            }
        }

        count += (juce::int64) numSamples * buffer.getNumChannels();
    }

    double getPeak() const noexcept;
    double getRms() const noexcept;

    /** A level in dBFS with one decimal, or "-inf" for silence. */
    static juce::String toDecibelText (double level);

private:
    double peak = 0.0;
    double sumOfSquares = 0.0;
    juce::int64 count = 0;
};

} // namespace TMB
