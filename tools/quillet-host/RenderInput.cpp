/*
 * Gives the renderer one source of samples with a rate, a channel count and a length, whether they
 * come from a file or from the pattern held in memory. The two factory methods fill the same
 * fields, and a null `reader` marks the pattern from then on. For a file, limitToHeldSamples()
 * belongs between opening and the first use of the length, since it may shorten it.
 */
#include "RenderInput.h"

#include "DrumPattern.h"
#include "SeekRecordingStream.h"

namespace TMB
{

namespace
{
    constexpr unsigned int channelFieldMask = 0xffff;
    constexpr int bitsPerByte = 8;
    constexpr unsigned int floatBits = 32;
}

RenderInput::~RenderInput() = default;

bool RenderInput::canRead (const juce::AudioFormatReader& reader) noexcept
{
    // JUCE reads these sample formats; it reads any other as silence.
    const auto bits = reader.bitsPerSample;

    if (reader.usesFloatingPointData)
        return bits == floatBits;

    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::unique_ptr<RenderInput> RenderInput::openFile (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();

    if (! file.existsAsFile())
    {
        error = "no input file at " + path;
        return nullptr;
    }

    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    formats.registerFormat (new juce::AiffAudioFormat(), false);

    auto fileStream = file.createInputStream();

    if (fileStream == nullptr)
    {
        error = "cannot read " + path;
        return nullptr;
    }

    // The reader takes over the recording stream, so a plain pointer is kept before the move. It
    // stays valid for as long as the reader lives, which is why both end up in the same object.
    auto recording = std::make_unique<SeekRecordingStream> (std::move (fileStream));
    auto* stream = recording.get();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (recording)));

    if (reader == nullptr)
    {
        error = path + " is not a WAV or AIFF file that can be read";
        return nullptr;
    }

    if (! canRead (*reader))
    {
        error = path + " holds " + juce::String (reader->bitsPerSample) + "-bit "
              + (reader->usesFloatingPointData ? "floating-point" : "integer")
              + " samples, which cannot be read (it takes 8, 16, 24 or 32-bit integers, or 32-bit floats)";
        return nullptr;
    }

    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<RenderInput> input (new RenderInput());
    input->sampleRate = reader->sampleRate;
    // JUCE's signed reading turns a stored count of 65535 into -1, which is a huge number as
    // unsigned. The mask brings back 65535, so that a caller sees the count that the header
    // states.
    input->numChannels = (int) (reader->numChannels & channelFieldMask);
    input->length = reader->lengthInSamples;
    input->description = path;
    input->name = file.getFileName();
    input->reader = std::move (reader);
    input->stream = stream;
    return input;
}

std::unique_ptr<RenderInput> RenderInput::fromPattern (double sampleRate, int numChannels)
{
    std::unique_ptr<RenderInput> input (new RenderInput());
    input->pattern = DrumPattern::synthesise (sampleRate, numChannels);
    input->sampleRate = sampleRate;
    input->numChannels = numChannels;
    input->length = input->pattern.getNumSamples();
    input->description = DrumPattern::getDescription();
    input->name = DrumPattern::name;
    return input;
}

// Takes the reader's last seek as the start of the sample data and divides the bytes from there to
// the end of the file by the size of a frame. The pattern has no header to check and keeps its
// length.
juce::String RenderInput::limitToHeldSamples()
{
    if (reader == nullptr || length <= 0)
        return {};

    // Reading the first frame makes the reader seek to the start of the sample data.
    juce::AudioBuffer<float> firstFrame (numChannels, 1);
    reader->read (&firstFrame, 0, 1, 0, true, true);

    const auto dataStart = stream->getLastSeek();
    const auto bytesPerFrame = (juce::int64) numChannels * (juce::int64) (reader->bitsPerSample / bitsPerByte);
    const auto fileSize = stream->getTotalLength();

    // Without a known data start or file size there is nothing to measure, so the announced length
    // stands. The test of the frame size also keeps the division below from dividing by zero.
    if (dataStart < 0 || fileSize < 0 || bytesPerFrame <= 0)
        return {};

    // With data from byte 44 and 16-bit stereo, a frame is 4 bytes, so a file of 4046 bytes holds
    // 1000 frames; the 2 bytes left over are dropped. A data start beyond the end of the file
    // counts as 0 frames.
    const auto held = juce::jmax ((juce::int64) 0, (fileSize - dataStart) / bytesPerFrame);

    // Chunks after the sample data can make the file look longer than announced, so the length is
    // never raised.
    if (held >= length)
        return {};

    const auto announced = length;
    length = held;
    return name + " is truncated: its header announces " + juce::String (announced) + " samples, the file holds "
         + juce::String (held) + " (" + juce::String ((double) held / sampleRate, 3) + " s); only those are used";
}

double RenderInput::getSampleRate() const noexcept
{
    return sampleRate;
}

int RenderInput::getNumChannels() const noexcept
{
    return numChannels;
}

juce::int64 RenderInput::getLengthInSamples() const noexcept
{
    return length;
}

const juce::String& RenderInput::getDescription() const noexcept
{
    return description;
}

const juce::String& RenderInput::getName() const noexcept
{
    return name;
}

// The caller keeps `start` and `numSamples` within getLengthInSamples() and brings a destination
// with at least the input's channels and `numSamples` samples. The pattern's length is an int, so
// a start within it fits the cast.
void RenderInput::read (juce::AudioBuffer<float>& destination, juce::int64 start, int numSamples)
{
    if (reader != nullptr)
    {
        reader->read (&destination, 0, numSamples, start, true, true);
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
        destination.copyFrom (ch, 0, pattern, ch, (int) start, numSamples);
}

} // namespace TMB
