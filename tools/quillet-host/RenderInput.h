#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace TMB
{

/**
    What `quillet-host render` processes: a WAV or AIFF file, read block by
    block, or the embedded drum pattern.
*/
class RenderInput
{
public:
    /** Opens a file; null, with `error` set to one line, when it is missing or not WAV or AIFF. */
    static std::unique_ptr<RenderInput> openFile (const juce::File& file, juce::String& error);

    static std::unique_ptr<RenderInput> fromPattern (double sampleRate, int numChannels);

    double getSampleRate() const noexcept;
    int getNumChannels() const noexcept;
    juce::int64 getLengthInSamples() const noexcept;
    const juce::String& getDescription() const noexcept;

    /** A short name for labels: the file name, or "embedded drum pattern". */
    const juce::String& getName() const noexcept;

    /** Reads `numSamples` from `start` into the first samples of `destination`. */
    void read (juce::AudioBuffer<float>& destination, juce::int64 start, int numSamples);

private:
    RenderInput() = default;

    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> pattern;
    double sampleRate = 0.0;
    int numChannels = 0;
    juce::int64 length = 0;
    juce::String description;
    juce::String name;
};

} // namespace TMB
