#pragma once

#include <juce_core/juce_core.h>

namespace TMB::test
{

/** One run of the built quillet-host: its exit code and its output. */
struct HostToolRun
{
    int exitCode = -1;
    juce::String output;

    /** Runs quillet-host with these arguments; stdout and stderr together, -1 on a time-out. */
    static HostToolRun run (const juce::StringArray& arguments);
};

} // namespace TMB::test
