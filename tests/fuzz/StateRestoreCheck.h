#pragma once

#include <juce_core/juce_core.h>

namespace TMB::test
{

/**
    Restores `data` into a freshly prepared processor, as a host does with a
    saved project, then checks what must hold whatever the bytes were: every
    parameter lies within its range, the next save writes a well-formed blob
    that restores the same values, and the next block of audio is finite.

    Returns one line per violation; an empty list means the blob was handled.
*/
juce::StringArray checkStateRestore (const void* data, int sizeInBytes);

} // namespace TMB::test
