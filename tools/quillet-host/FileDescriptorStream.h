#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    A buffered output stream onto an open file descriptor: a regular file,
    a character device or a pipe. It can seek only where the descriptor can.

    Failures keep the system's reason ("No space left on device"), so that
    the tool can say why a file could not be written.
*/
class FileDescriptorStream : public juce::OutputStream
{
public:
    /** Takes over `descriptor`; `name` is the path that error messages give. */
    FileDescriptorStream (int descriptor, const juce::String& name);
    ~FileDescriptorStream() override;

    void flush() override;
    bool write (const void* data, size_t numBytes) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

    bool canSeek() const noexcept;

    /** Ok, or the first failure with the system's reason. */
    const juce::Result& getStatus() const noexcept;

    /** Writes what is buffered, makes a regular file durable if asked, and closes the descriptor. */
    juce::Result close (bool syncToDisk);

private:
    bool writeThrough (const char* data, size_t numBytes);
    void fail (const juce::String& action);

    static constexpr size_t bufferSize = 1 << 16;

    int descriptor;
    const juce::String name;
    juce::HeapBlock<char> buffer;
    size_t numBuffered = 0;
    juce::int64 position = 0;
    bool seekable;
    juce::Result status = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE (FileDescriptorStream)
};

} // namespace TMB
