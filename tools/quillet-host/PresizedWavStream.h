#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    The stream that JUCE's WAV writer writes into. JUCE writes the header
    first with zero sizes and seeks back to fill them in at the end, which a
    pipe or a device cannot do. This stream holds the header back until the
    data starts and fills its sizes in from the number of data bytes that are
    going to follow, so that such a destination still receives a complete
    file. Where the destination can seek, JUCE's own rewrite at the end
    overwrites the header with the same sizes.

    The destination is not owned: JUCE's writer deletes the stream it is
    given, while the destination lives on to be completed by its owner.
*/
class PresizedWavStream : public juce::OutputStream
{
public:
    /** The largest data size that a plain RIFF header can state. */
    static constexpr juce::uint64 maximumDataSize = 0xffffff00;

    explicit PresizedWavStream (juce::OutputStream& destination);

    /** Sends the header on with its sizes filled in; false when what was written is no WAV header. */
    bool startData (juce::uint64 numDataBytes);

    void flush() override;
    bool write (const void* data, size_t numBytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

private:
    juce::OutputStream& destination;
    juce::MemoryOutputStream header;
    bool started = false;
};

} // namespace TMB
