#pragma once

#include "OutputFile.h"
#include "PresizedWavStream.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace TMB
{

/**
    The WAV file that a render writes: 32-bit float, or 24-bit integer.

    Integer samples are made here, not by JUCE's writer: a sample becomes
    round (x * 2^23), limited to the 24-bit range. That is the exact inverse
    of reading a 24-bit file into floats (n / 2^23), so a 24-bit input that
    passes the plug-in unchanged comes back bit for bit. Samples beyond full
    scale are counted as they are clipped.

    Every block is also kept as the file holds it, for the levels and the
    plot, which report what the file holds.
*/
class RenderedWav
{
public:
    static constexpr int floatBits = 32;
    static constexpr int integerBits = 24;

    RenderedWav (const juce::File& target, double sampleRate, int numChannels, int bitsPerSample, int maximumBlockSize);
    ~RenderedWav();

    /** Opens the file for `numFrames` frames; fails with a one-line reason. */
    juce::Result open (juce::int64 numFrames);

    /** Converts and writes the first `numSamples` of each channel. */
    template <typename Sample>
    juce::Result write (const juce::AudioBuffer<Sample>& block, int numSamples);

    /** The last block written, as the file holds it. */
    const juce::AudioBuffer<float>& getHeldBlock() const noexcept;

    /** How many samples (of all channels) lay beyond full scale and were clipped to it. */
    juce::int64 getNumClipped() const noexcept;

    /** Completes the WAV's header; the file itself is completed by getFile().commit(). */
    juce::Result finish();

    OutputFile& getFile() noexcept;

    /** A 24-bit sample left-justified in 32 bits, as JUCE's writer takes it, for a sample in [-1, 1]. */
    static int toInteger (double sample) noexcept;

private:
    juce::Result writeHeld (int numSamples);

    OutputFile file;
    const double sampleRate;
    const int numChannels;
    const int bitsPerSample;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    PresizedWavStream* stream = nullptr;    // owned by the writer
    juce::AudioBuffer<float> held;
    juce::HeapBlock<int> integers;
    juce::Array<int*> integerChannels;
    juce::int64 numClipped = 0;
};

} // namespace TMB
