/*
 * Forwards each stream call to the wrapped source, which must not be null, and notes the target of
 * every seek on the way.
 */
#include "SeekRecordingStream.h"

namespace TMB
{

SeekRecordingStream::SeekRecordingStream (std::unique_ptr<juce::InputStream> sourceStream)
    : source (std::move (sourceStream))
{
}

juce::int64 SeekRecordingStream::getLastSeek() const noexcept
{
    return lastSeek;
}

juce::int64 SeekRecordingStream::getTotalLength()
{
    return source->getTotalLength();
}

bool SeekRecordingStream::isExhausted()
{
    return source->isExhausted();
}

int SeekRecordingStream::read (void* destination, int maximumBytes)
{
    return source->read (destination, maximumBytes);
}

juce::int64 SeekRecordingStream::getPosition()
{
    return source->getPosition();
}

bool SeekRecordingStream::setPosition (juce::int64 position)
{
    // Recorded before the source answers, so a failed seek counts too.
    lastSeek = position;
    return source->setPosition (position);
}

} // namespace TMB
