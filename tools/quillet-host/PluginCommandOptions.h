#pragma once

#include "OptionText.h"

#include <vector>

namespace TMB
{

/**
    What the options of every command that loads the plug-in share (render
    and editor): the options that bring the plug-in to a sound before the
    command uses it,

        --program NAME|INDEX    a factory program, applied first
        --set ID=VALUE          a parameter, repeatable

    and the way the command's paths are read.

    A command's options class derives from this one, declares these options
    beside its own and checks them in its own check(). Checking covers their
    shape only: the program and parameter names and the values are the
    plug-in's to judge once it is loaded (see PluginSetup), which also keeps
    one value per parameter, the last one given for it, as a repeated option
    takes its last value.
*/
class PluginCommandOptions
{
public:
    struct Setting
    {
        juce::String parameterId;
        juce::String value;
    };

    /** Paths as given, resolved against the current folder; an empty path gives File(). */
    static juce::File resolve (const juce::String& path);

    juce::String program;
    juce::Array<Setting> settings;

protected:
    PluginCommandOptions() = default;

    /** Declares --program and --set on `command`, bound to this object. */
    void declareSetupOptions (CLI::App& command);

    /** Reads what the parser collected for them; fails with a one-line reason. */
    juce::Result checkSetupOptions();

private:
    OptionText programText { "--program" };
    std::vector<std::string> settingTexts;
};

} // namespace TMB
