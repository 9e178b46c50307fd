#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace TMB
{

/**
    An input stream that passes everything on to the stream it wraps and
    remembers where it was last asked to seek. JUCE's WAV and AIFF readers
    seek to the first byte of a frame before they read it, so reading the
    first frame tells where the file's sample data starts.
*/
class SeekRecordingStream : public juce::InputStream
{
public:
    explicit SeekRecordingStream (std::unique_ptr<juce::InputStream> source);

    /** The position of the last seek; -1 before the first. */
    juce::int64 getLastSeek() const noexcept;

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destination, int maximumBytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 position) override;

private:
    std::unique_ptr<juce::InputStream> source;
    juce::int64 lastSeek = -1;
};

} // namespace TMB
