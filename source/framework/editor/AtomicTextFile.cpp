/*
 * write() passes through three stages, each with its own early return: streaming the bytes,
 * comparing the file's size with the UTF-8 length, and renameOver(), the one step that touches the
 * target.
 */
#include "AtomicTextFile.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdio>
 #include <cstring>
#endif

namespace TMB
{

namespace
{
    juce::Result renameOver (const juce::File& source, const juce::File& target)
    {
       #if JUCE_WINDOWS
        if (source.replaceFileIn (target))
            return juce::Result::ok();

        return juce::Result::fail ("the file could not be replaced");
       #else
        // rename() replaces the target atomically; JUCE's own move would
        // delete the target first, leaving a moment without it.
        if (std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return juce::Result::ok();

        return juce::Result::fail (std::strerror (errno));
       #endif
    }
}

juce::Result AtomicTextFile::write (const juce::File& target, const juce::String& text)
{
    // Its destructor deletes the temporary file if it still exists, so the early returns below
    // need no cleanup.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope closes the stream before the size check and the rename; Windows may
        // refuse to replace from a file that is still open.
        juce::FileOutputStream stream (temporary.getFile());

        if (! stream.openedOk())
            return stream.getStatus();

        const auto written = stream.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        stream.flush();

        // Buffered bytes may reach the disk only in flush(), so the status is read after it.
        if (stream.getStatus().failed())
            return stream.getStatus();

        if (! written)
            return juce::Result::fail ("the text could not be written");
    }

    if (temporary.getFile().getSize() != (juce::int64) text.getNumBytesAsUTF8())
        return juce::Result::fail ("the text could not be written whole");

    return renameOver (temporary.getFile(), target);
}

} // namespace TMB
