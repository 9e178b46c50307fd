#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace TMB::bench
{

/**
    Measurements that need a process in which nothing is decoded yet.

    The editor's pictures stay decoded for the life of the process once the
    first editor opened, so a cold opening can be measured only once per
    process. The benchmark executable therefore starts itself again with
    `flag`, the measurement's name and nothing else; that process makes the
    one measurement, prints its figures and exits.
*/
namespace FreshProcess
{
    constexpr const char* flag = "--measure-in-fresh-process";

    /** "editorOpen": construction and first full paint of the first editor of the process. */
    constexpr const char* editorOpen = "editorOpen";

    /** "serialDecode": the catalogue's pictures decoded one after another. */
    constexpr const char* serialDecode = "serialDecode";

    struct Figures
    {
        double seconds = 0.0;
        double pixelBytes = 0.0;            // held by the editor's pictures; 0 without an editor
        double peakResidentBytes = 0.0;     // the most memory the process ever had resident
    };

    /** Runs `measurement` in a new process of this executable; nothing when that process failed. */
    std::optional<Figures> measure (const juce::String& measurement);

    /** The started process's side: makes `measurement`, prints its figures and returns the exit code. */
    int run (const juce::String& measurement);
}

} // namespace TMB::bench
