#pragma once

#include "HostStatus.h"
#include "PluginControls.h"
#include "PluginCommandOptions.h"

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

    A state, a program and each setting are checked to have taken effect: a
    plug-in ignores what it cannot use without a word, and going on with its
    defaults would report a sound that is not the one asked for.
*/
class PluginSetup
{
public:
    /** Sets `numChannels` in and out; a failure naming `input` when the plug-in refuses them. */
    static HostStatus setChannels (juce::AudioPluginInstance& instance, int numChannels, const juce::String& input);

    /**
        Finds the program and the parameters; a usage error naming the valid
        ones when one is unknown. A parameter set more than once keeps the
        last value given for it.
    */
    HostStatus resolve (juce::AudioPluginInstance& instance, const PluginCommandOptions& options);

    /**
        Restores `state` when it is not empty (`stateSource` names where it
        came from, for messages), activates the instance, applies what
        resolve() found, checks that the plug-in took the state and every
        value, and leaves the instance freshly activated. The layout and the
        precision must be set before.
    */
    HostStatus apply (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state,
                      const juce::String& stateSource, double sampleRate, int blockSize);

    /** The name of the program applied; empty when none was asked for. */
    const juce::String& getProgramName() const noexcept;

    /** The settings that resolve() kept, in the order they are applied: one per parameter. */
    const juce::Array<PluginCommandOptions::Setting>& getSettings() const noexcept;

private:
    static HostStatus restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state,
                                    const juce::String& stateSource);
    HostStatus applyProgram (juce::AudioPluginInstance& instance);
    HostStatus checkSettings (juce::AudioPluginInstance& instance) const;

    static void processSilentBlock (juce::AudioPluginInstance& instance, int blockSize);

    int programIndex = -1;
    juce::String programName;
    juce::Array<PluginControls::Assignment> assignments;
    juce::Array<PluginCommandOptions::Setting> settings;
};

} // namespace TMB
