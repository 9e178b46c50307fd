#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace TMB
{

/**
    Checks applied to a host's state blob before JUCE reads it, and to the
    state read from it before it replaces the parameters' state.

    A damaged or foreign blob is ignored, as an unreadable one is; these
    checks catch the blobs on which JUCE's XML reader would read past the
    host's data, recurse without bound or loop, and the states that would not
    come back from the next save.
*/
struct StateGuard
{
    /** Whether the text of a blob in the saved form is valid UTF-8 that JUCE's reader gets through. */
    static bool isSafeToRead (const void* data, int sizeInBytes) noexcept;

    /** Whether `state`, written as a save writes it and read back, is written the same again. */
    static bool survivesSaving (const juce::ValueTree& state);
};

} // namespace TMB
