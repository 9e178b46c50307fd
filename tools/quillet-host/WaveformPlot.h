#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace TMB
{

/**
    A picture of what rendering did: the peak level of the input and of the
    output over the first seconds, on one time axis and a dBFS scale, drawn
    with JUCE's software renderer into a PNG (no display needed).

    Blocks are added in order as they are rendered; each column of the plot
    keeps the largest magnitude over all channels of the samples it covers.
*/
class WaveformPlot
{
public:
    static constexpr double plotSeconds = 8.0;
    static constexpr int width = 1600;
    static constexpr int height = 640;

    WaveformPlot (double sampleRate, juce::int64 renderedLength);

    template <typename Sample>
    void add (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<Sample>& output, int numSamples)
    {
        for (int i = 0; i < numSamples && position < numPlotted; ++i, ++position)
        {
            const auto column = (int) (position * numColumns / numPlotted);

            for (int ch = 0; ch < input.getNumChannels(); ++ch)
            {
                inputPeaks.getReference (column) = juce::jmax (inputPeaks[column], std::abs (input.getSample (ch, i)));
                outputPeaks.getReference (column) = juce::jmax (outputPeaks[column],
                                                                std::abs ((float) output.getSample (ch, i)));
            }
        }
    }

    /** Draws the plot; the labels name what was rendered. */
    juce::Image draw (const juce::String& title, const juce::String& subtitle,
                      const juce::String& inputLabel, const juce::String& outputLabel) const;

    /** The image as PNG data; empty when it cannot be encoded. */
    static juce::MemoryBlock encodePng (const juce::Image& image);

private:
    juce::Rectangle<float> getPlotArea() const noexcept;
    float levelToY (float peak, const juce::Rectangle<float>& area) const noexcept;
    float timeToX (double seconds, const juce::Rectangle<float>& area) const noexcept;

    void drawGrid (juce::Graphics& g, const juce::Rectangle<float>& area) const;
    void drawEnvelope (juce::Graphics& g, const juce::Rectangle<float>& area, const juce::Array<float>& peaks,
                       juce::Colour colour, bool shaded) const;
    void drawLegend (juce::Graphics& g, const juce::Rectangle<float>& area, const juce::String& inputLabel,
                     const juce::String& outputLabel) const;

    const double sampleRate;
    const juce::int64 numPlotted;
    const int numColumns;
    juce::int64 position = 0;
    juce::Array<float> inputPeaks;
    juce::Array<float> outputPeaks;
};

} // namespace TMB
