#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    Replaces a file's whole content in one step: the text goes to a
    temporary file beside the target, is checked, and the temporary file is
    renamed over the target. A failure at any point (a full disk, a folder
    that cannot be written, a crash) leaves the target as it was; a second
    writer at the same moment leaves one complete text or the other.
*/
struct AtomicTextFile
{
    /** Writes `text` as UTF-8, unchanged; a failure says why. */
    static juce::Result write (const juce::File& target, const juce::String& text);
};

} // namespace TMB
