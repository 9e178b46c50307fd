/*
 * Collects written bytes in a 64 KiB buffer and passes them on to a file descriptor that it owns.
 * The first failure is kept in a status that stops later writes and that close() returns. Position
 * counts bytes as they are accepted, so it runs ahead of the descriptor while the buffer holds
 * data.
 */
#include "FileDescriptorStream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace TMB
{

FileDescriptorStream::FileDescriptorStream (int openDescriptor, const juce::String& nameForMessages)
    : descriptor (openDescriptor),
      name (nameForMessages),
      buffer (bufferSize),
      seekable (::lseek (openDescriptor, 0, SEEK_CUR) >= 0)
{
}

FileDescriptorStream::~FileDescriptorStream()
{
    close (false);
}

void FileDescriptorStream::fail (const juce::String& action)
{
    // Only the first failure is recorded; errno must still hold its reason when this is called.
    if (status.wasOk())
        status = juce::Result::fail ("cannot " + action + " " + name + ": " + juce::String (std::strerror (errno)));
}

bool FileDescriptorStream::writeThrough (const char* data, size_t numBytes)
{
    while (numBytes > 0 && status.wasOk())
    {
        const auto written = ::write (descriptor, data, numBytes);

        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            // A write of zero bytes sets no errno, so one is supplied for the message.
            if (written == 0)
                errno = EIO;

            fail ("write");
            break;
        }

        data += written;
        numBytes -= (size_t) written;
    }

    return status.wasOk();
}

void FileDescriptorStream::flush()
{
    if (numBuffered > 0 && descriptor >= 0)
        writeThrough (buffer.get(), numBuffered);

    numBuffered = 0;
}

bool FileDescriptorStream::write (const void* data, size_t numBytes)
{
    if (descriptor < 0 || status.failed())
        return false;

    // With 65000 bytes buffered, 1000 more pass 65536, so the buffer is emptied first and then
    // takes them. A single write of 65537 bytes bypasses it.
    if (numBuffered + numBytes > bufferSize)
    {
        flush();

        if (numBytes > bufferSize)
        {
            position += (juce::int64) numBytes;
            return writeThrough (static_cast<const char*> (data), numBytes);
        }
    }

    std::memcpy (buffer.get() + numBuffered, data, numBytes);
    numBuffered += numBytes;
    position += (juce::int64) numBytes;
    return status.wasOk();
}

juce::int64 FileDescriptorStream::getPosition()
{
    return position;
}

bool FileDescriptorStream::setPosition (juce::int64 newPosition)
{
    if (newPosition == position)
        return true;

    if (! seekable || descriptor < 0)
        return false;

    // Buffered bytes belong at the old position and must leave before the descriptor moves.
    flush();

    if (::lseek (descriptor, (off_t) newPosition, SEEK_SET) < 0)
    {
        fail ("seek in");
        return false;
    }

    position = newPosition;
    return status.wasOk();
}

bool FileDescriptorStream::canSeek() const noexcept
{
    return seekable;
}

const juce::Result& FileDescriptorStream::getStatus() const noexcept
{
    return status;
}

juce::Result FileDescriptorStream::close (bool syncToDisk)
{
    if (descriptor < 0)
        return status;

    flush();

    if (syncToDisk && status.wasOk() && ::fsync (descriptor) != 0)
        fail ("write");

    if (::close (descriptor) != 0 && errno != EINTR)
        fail ("write");

    // Marks the stream closed, so that the destructor's close() does nothing after an explicit
    // one.
    descriptor = -1;
    return status;
}

} // namespace TMB
