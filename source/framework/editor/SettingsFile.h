#pragma once

#include <juce_core/juce_core.h>

namespace TMB
{

/**
    Reading the editor's settings file, guarded against files that are not
    ours to trust: a file larger than `maxFileSize` bytes, or nested deeper
    than `maxNestingDepth` arrays and objects, reads as nothing without being
    parsed, since JUCE's JSON parser recurses once per level.
*/
struct SettingsFile
{
    static constexpr int maxFileSize = 4096;
    static constexpr int maxNestingDepth = 16;

    /** The file's parsed contents; void when it is missing, not a plain file, unreadable, too large, too deep or not JSON. */
    static juce::var read (const juce::File& file);

    /** The parsed text; void when it is too large, too deep or not JSON. */
    static juce::var parse (const juce::String& text);

    /** Whether arrays and objects nest deeper than `maxDepth` anywhere in the text (brackets inside strings do not count). */
    static bool nestsDeeperThan (const juce::String& text, int maxDepth) noexcept;
};

} // namespace TMB
