#pragma once

#include "FileDescriptorStream.h"
#include "FileTarget.h"

#include <memory>

namespace TMB
{

/**
    A file that the tool writes, written as a careful program writes one.

    - A regular file, new or existing, is written under a hidden temporary
      name in its own folder and renamed over the target by commit(), so that
      a failed or interrupted run never leaves a partial file under the
      target's name. The new file keeps an existing file's permissions (and
      its owner, where the tool may set it); a new one gets the usual ones.
    - A symbolic link is written through: the file it points to is replaced.
    - A character device or a pipe (/dev/null, /dev/stdout, a FIFO) is
      written directly; it cannot be replaced and must never be.

    The temporary file is removed if the file is never committed, and also
    when the tool is stopped by a signal.
*/
class OutputFile
{
public:
    explicit OutputFile (const juce::File& target);
    ~OutputFile();

    const juce::File& getTarget() const noexcept;

    /** Opens the temporary file or the device; fails with the system's reason. */
    juce::Result open();

    /** The stream that the file's content goes to; only valid after a successful open(). */
    FileDescriptorStream& getStream() noexcept;

    /** True when the content goes to a device or pipe, which cannot seek back. */
    bool isWrittenDirectly() const noexcept;

    /** Completes the file: the temporary file takes the target's name; a device is closed. */
    juce::Result commit();

    /** Opens the file and writes all of `data`; commit() completes it. */
    juce::Result write (const juce::MemoryBlock& data);

    /**
        Whether `target` can be written at all, asked before anything is: not
        a folder, not a block device or a socket, and in a folder that exists.
        Fails with a one-line reason.
    */
    static juce::Result check (const juce::File& target);

    /** The longest temporary name for a target name in a folder that allows names of `maximumLength` bytes. */
    static std::string makeTemporaryName (const std::string& targetName, size_t maximumLength, const std::string& suffix);

private:
    static juce::Result checkKind (const FileTarget& resolved, const juce::String& path);

    juce::Result openTemporary();
    juce::Result openDirectly();
    void discard() noexcept;

    const juce::File target;
    const FileTarget resolved;
    std::unique_ptr<FileDescriptorStream> stream;
    std::string temporaryPath;
    int cleanupPlace = -1;

    JUCE_DECLARE_NON_COPYABLE (OutputFile)
};

} // namespace TMB
