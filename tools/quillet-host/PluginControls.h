#pragma once

#include "HostStatus.h"
#include "PluginCommandOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace TMB
{

/**
    The parameters and programs of a hosted instance as a user names them on
    the command line.

    The settable parameters are the plug-in's own: every parameter the host
    lists except the host's bypass and the program selector that JUCE's
    wrapper adds (recognised by its value texts, which are the program names).
    A parameter is named by its ID, which for Quillet is also the name a host
    shows. Knobs take a value from 0 to 1; switches and the filter take a
    choice index or the choice's text.
*/
class PluginControls
{
public:
    struct Assignment
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        juce::String parameterId;
        float normalisedValue = 0.0f;
        double plainValue = 0.0;     // as the plug-in's saved state holds it
    };

    explicit PluginControls (juce::AudioPluginInstance& instance);

    /** A program by name (any case) or index; a usage error naming the valid ones otherwise. */
    HostStatus findProgram (const juce::String& nameOrIndex, int& index) const;

    /** Resolves one --set; a usage error naming the valid IDs or values otherwise. */
    HostStatus resolve (const PluginCommandOptions::Setting& setting, Assignment& assignment) const;

    juce::StringArray getParameterIds() const;
    juce::StringArray getProgramNames() const;

private:
    static bool isChoice (const juce::AudioProcessorParameter& parameter);
    static juce::StringArray getChoices (const juce::AudioProcessorParameter& parameter);
    static float choiceToNormalised (int choice, int numChoices) noexcept;

    bool isProgramSelector (const juce::AudioProcessorParameter& parameter) const;
    juce::AudioProcessorParameter* findParameter (const juce::String& parameterId) const;

    juce::AudioPluginInstance& instance;
    juce::Array<juce::AudioProcessorParameter*> parameters;
};

} // namespace TMB
