/*
 * Writes gather in a memory buffer until startData() has filled the sizes into the buffered header
 * and sent it on; after that, writes and seeks go straight to the destination. The `started` flag
 * alone picks between the two, so startData() has to run once the writer has put down its header
 * and before the first sample.
 */
#include "PresizedWavStream.h"

namespace TMB
{

namespace
{
    constexpr size_t riffSizeOffset = 4;
    constexpr size_t formTypeOffset = 8;
    constexpr size_t chunkHeaderSize = 8;
    constexpr size_t sizeFieldSize = 4;

    bool hasTag (const char* bytes, const char* tag) noexcept
    {
        return std::memcmp (bytes, tag, sizeFieldSize) == 0;
    }

    void putSize (char* bytes, juce::uint64 size) noexcept
    {
        const auto value = juce::ByteOrder::swapIfBigEndian ((juce::uint32) size);
        std::memcpy (bytes, &value, sizeFieldSize);
    }
}

PresizedWavStream::PresizedWavStream (juce::OutputStream& destinationStream)
    : destination (destinationStream)
{
}

bool PresizedWavStream::startData (juce::uint64 numDataBytes)
{
    auto block = header.getMemoryBlock();
    auto* bytes = static_cast<char*> (block.getData());
    // A refused header leaves the stream unstarted, and writes keep going to the buffer.
    const auto size = block.getSize();

    // The data chunk's own header comes last, right before the samples.
    if (started || size < formTypeOffset + sizeFieldSize + chunkHeaderSize || ! hasTag (bytes, "RIFF")
        || ! hasTag (bytes + formTypeOffset, "WAVE") || ! hasTag (bytes + size - chunkHeaderSize, "data"))
        return false;

    // For a 44-byte header and 999 data bytes, the RIFF size becomes 44 - 8 + 999 + 1 = 1036, the
    // 1 being the pad byte after an odd chunk, while the data size stays 999. A larger amount than
    // the maximum sends the header with its sizes as written.
    if (numDataBytes <= maximumDataSize)
    {
        const auto padding = numDataBytes & 1;
        putSize (bytes + riffSizeOffset, size - chunkHeaderSize + numDataBytes + padding);
        putSize (bytes + size - sizeFieldSize, numDataBytes);
    }

    started = true;
    return destination.write (bytes, size);
}

void PresizedWavStream::flush()
{
    if (started)
        destination.flush();
}

bool PresizedWavStream::write (const void* data, size_t numBytes)
{
    return started ? destination.write (data, numBytes) : header.write (data, numBytes);
}

juce::int64 PresizedWavStream::getPosition()
{
    return started ? destination.getPosition() : header.getPosition();
}

bool PresizedWavStream::setPosition (juce::int64 newPosition)
{
    return started ? destination.setPosition (newPosition) : header.setPosition (newPosition);
}

} // namespace TMB
