#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace TMB
{

class SeekRecordingStream;

/**
    What `quillet-host render` processes and `quillet-host editor` plays: a
    WAV or AIFF file, read block by block, or the embedded drum pattern.

    A file's header is not taken on trust: limitToHeldSamples() measures how
    many whole frames the file really holds after the start of its sample
    data, and a file that holds fewer than its header announces is used for
    the frames it holds, never padded out to the announced length.
*/
class RenderInput
{
public:
    /** Opens a file; null, with `error` set to one line, when it is missing or not WAV or AIFF that can be read. */
    static std::unique_ptr<RenderInput> openFile (const juce::File& file, juce::String& error);

    static std::unique_ptr<RenderInput> fromPattern (double sampleRate, int numChannels);

    ~RenderInput();

    double getSampleRate() const noexcept;

    /** The channel count as the header gives it (JUCE reads it as a signed 16-bit number). */
    int getNumChannels() const noexcept;

    juce::int64 getLengthInSamples() const noexcept;
    const juce::String& getDescription() const noexcept;

    /** A short name for labels: the file name, or "embedded drum pattern". */
    const juce::String& getName() const noexcept;

    /**
        Shortens the length to the frames that the file holds. Returns a
        warning when the file holds fewer than its header announces, or an
        empty text. Call it only for a channel count that the plug-in takes:
        JUCE cannot read a frame of thousands of channels.
    */
    juce::String limitToHeldSamples();

    /** Reads `numSamples` from `start` into the first samples of `destination`. */
    void read (juce::AudioBuffer<float>& destination, juce::int64 start, int numSamples);

private:
    RenderInput() = default;

    static bool canRead (const juce::AudioFormatReader& reader) noexcept;

    std::unique_ptr<juce::AudioFormatReader> reader;
    SeekRecordingStream* stream = nullptr;    // owned by the reader
    juce::AudioBuffer<float> pattern;
    double sampleRate = 0.0;
    int numChannels = 0;
    juce::int64 length = 0;
    juce::String description;
    juce::String name;
};

} // namespace TMB
