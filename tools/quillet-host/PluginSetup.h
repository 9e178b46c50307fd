#pragma once

#include "HostStatus.h"
#include "PluginControls.h"
#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace TMB
{

/**
    Brings a hosted instance to the program and parameter values that a
    command names, as a host does before playback.

    The instance is driven as a host drives it: a restored state before
    activation, then activation and one processed block, which lets the
    plug-in take program changes (it ignores the first one until a block has
    run). Then the program is applied and passed on with a block, the
    parameter settings are applied and handed to the signal processor with one
    more block, and the instance is activated again with the same settings.
    That restart keeps the controls but clears the running state and the
    gliding of the controls, so that playback starts with the chosen sound in
    full effect and does not depend on the block size.
*/
class PluginSetup
{
public:
    /** Sets `numChannels` in and out; a failure naming `input` when the plug-in refuses them. */
    static HostStatus setChannels (juce::AudioPluginInstance& instance, int numChannels, const juce::String& input);

    /** Finds the program and the parameters; a usage error naming the valid ones when one is unknown. */
    HostStatus resolve (juce::AudioPluginInstance& instance, const juce::String& program,
                        const juce::Array<RenderOptions::Setting>& settings);

    /**
        Restores `state` when it is not empty, activates the instance, applies
        what resolve() found, checks that the plug-in took every value, and
        leaves the instance freshly activated. The layout and the precision
        must be set before.
    */
    HostStatus apply (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state,
                      double sampleRate, int blockSize);

    /** The name of the program applied; empty when none was asked for. */
    const juce::String& getProgramName() const noexcept;

private:
    HostStatus applyProgram (juce::AudioPluginInstance& instance);
    HostStatus checkSettings (juce::AudioPluginInstance& instance) const;

    static void processSilentBlock (juce::AudioPluginInstance& instance, int blockSize);

    int programIndex = -1;
    juce::String programName;
    juce::Array<PluginControls::Assignment> assignments;
};

} // namespace TMB
