/*
 * Converts blocks of float or double samples into WAV data and keeps a float copy of the latest
 * block. open() has to succeed before write(), because it creates the writer that writeHeld()
 * uses. For float output write() fills only the held buffer; for integer output it fills the
 * integer channels and reads the held buffer back from them. finish() destroys the writer, so no
 * write() may follow it.
 */
#include "RenderedWav.h"

namespace TMB
{

namespace
{
    constexpr double fullScale = 8388608.0;           // 2^23
    // The highest 24-bit value, 8388607: the range has one step fewer above zero than below.
    constexpr double largest = fullScale - 1.0;
    constexpr int leftJustify = 256;                  // 24 bits into the top of 32
}

RenderedWav::RenderedWav (const juce::File& target, double rate, int channels, int bits, int maximumBlockSize)
    : file (target), sampleRate (rate), numChannels (channels), bitsPerSample (bits),
      held (channels, maximumBlockSize), integers ((size_t) channels * (size_t) maximumBlockSize)
{
    // One allocation is cut into a run of maximumBlockSize integers per channel, so a block must
    // not be longer than that or it would run into the next channel.
    for (int ch = 0; ch < numChannels; ++ch)
        integerChannels.add (integers.get() + (size_t) ch * (size_t) maximumBlockSize);
}

RenderedWav::~RenderedWav() = default;

juce::Result RenderedWav::open (juce::int64 numFrames)
{
    const auto name = file.getTarget().getFullPathName();
    const auto numDataBytes = (juce::uint64) numFrames * (juce::uint64) numChannels * (juce::uint64) (bitsPerSample / 8);

    if (file.isWrittenDirectly() && numDataBytes > PresizedWavStream::maximumDataSize)
        return juce::Result::fail ("cannot write " + name + ": a device or pipe takes at most 4 GB of WAV data, and this "
                                   "render makes " + juce::String ((juce::int64) (numDataBytes >> 20)) + " MB");

    if (const auto opened = file.open(); opened.failed())
        return opened;

    auto presized = std::make_unique<PresizedWavStream> (file.getStream());
    juce::WavAudioFormat wav;
    writer.reset (wav.createWriterFor (presized.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));

    if (writer == nullptr)
        return juce::Result::fail ("cannot write " + name + ": JUCE makes no " + juce::String (bitsPerSample)
                                   + "-bit WAV of " + juce::String (numChannels) + " channels at "
                                   + juce::String (sampleRate) + " Hz");

    // The writer owns the stream once it has been created, so ownership is given up here and a
    // plain pointer kept. Had no writer been made, presized would still own the stream and delete
    // it.
    stream = presized.release();

    if (! stream->startData (numDataBytes))
        return juce::Result::fail ("cannot write " + name + ": JUCE's WAV header has an unexpected form");

    return file.getStream().getStatus();
}

int RenderedWav::toInteger (double sample) noexcept
{
    const auto scaled = sample * fullScale;

    // Tested before rounding: 0.99999999 scales to about 8388607.9, which lrint would round to
    // 8388608, one past the top.
    if (scaled >= largest)
        return (int) largest * leftJustify;

    if (scaled <= -fullScale)
        return (int) -fullScale * leftJustify;

    // Only NaN differs from itself; it passes both limits above and becomes silence. 0.5 gives
    // 4194304, times 256 is 1073741824.
    return scaled == scaled ? (int) std::lrint (scaled) * leftJustify : 0;
}

template <typename Sample>
juce::Result RenderedWav::write (const juce::AudioBuffer<Sample>& block, int numSamples)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* source = block.getReadPointer (ch);
        auto* heldSamples = held.getWritePointer (ch);

        if (bitsPerSample == floatBits)
        {
            for (int i = 0; i < numSamples; ++i)
                heldSamples[i] = (float) source[i];

            continue;
        }

        auto* destination = integerChannels[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto sample = (double) source[i];
            // Exactly 1.0 is stored as 8388607 but not counted as clipped.
            numClipped += (sample > 1.0 || sample < -1.0) ? 1 : 0;
            destination[i] = toInteger (sample);
            // The division removes the left justification without a remainder, and a float holds
            // each 24-bit integer exactly.
            heldSamples[i] = (float) (destination[i] / leftJustify) / (float) fullScale;
        }
    }

    return writeHeld (numSamples);
}

juce::Result RenderedWav::writeHeld (int numSamples)
{
    const auto written = bitsPerSample == floatBits ? writer->writeFromAudioSampleBuffer (held, 0, numSamples)
                                                    : writer->write (const_cast<const int**> (integerChannels.getRawDataPointer()), numSamples);

    if (written)
        return juce::Result::ok();

    const auto& status = file.getStream().getStatus();
    return status.failed() ? status : juce::Result::fail ("cannot write " + file.getTarget().getFullPathName());
}

// The template's body is visible only in this file, so each sample type that callers use needs an
// instantiation here, or linking fails.
template juce::Result RenderedWav::write (const juce::AudioBuffer<float>&, int);
template juce::Result RenderedWav::write (const juce::AudioBuffer<double>&, int);

const juce::AudioBuffer<float>& RenderedWav::getHeldBlock() const noexcept
{
    return held;
}

juce::int64 RenderedWav::getNumClipped() const noexcept
{
    return numClipped;
}

juce::Result RenderedWav::finish()
{
    writer.reset();    // writes the header's final sizes where the file can seek
    // The stream went with the writer, so the pointer would dangle.
    stream = nullptr;
    return file.getStream().getStatus();
}

OutputFile& RenderedWav::getFile() noexcept
{
    return file;
}

} // namespace TMB
