#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    Opens a local document with the program the desktop has for its kind,
    and never runs the document itself, whatever its permissions say.

    On Linux the desktop's opener, xdg-open found on the PATH, is started
    directly with the document's path as its one argument: no shell reads
    the path. Elsewhere the system's shell opens it by its file type.
*/
struct DocumentOpener
{
    /** Whether the opener could be started. */
    static bool open (const juce::File& document);
};

} // namespace TMB
