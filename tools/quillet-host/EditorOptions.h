#pragma once

#include "PluginCommandOptions.h"

namespace TMB
{

/**
    The options of `quillet-host editor`, which the command line's parser
    fills (see HostCommandLine); check() then reads what it collected:

        editor [BUNDLE] [--in FILE] [--program NAME|INDEX] [--set ID=VALUE]...
               [--menu] [--screenshot FILE.png]

    --program and --set mean what they mean to `render` and are checked by
    the same code: their shape here, their names and values once the plug-in
    is loaded. An option given twice takes its last value.
*/
class EditorOptions : public PluginCommandOptions
{
public:
    /** Declares the editor command's arguments on `command`, bound to this object. */
    void declare (CLI::App& command);

    /** Reads what the parser collected; fails with a one-line reason. */
    juce::Result check();

    juce::String bundlePath;
    juce::String inputPath;
    juce::String screenshotPath;
    bool openMenu = false;

private:
    std::string bundleText;
    OptionText inputText { "--in" };
    OptionText screenshotText { "--screenshot" };
};

} // namespace TMB
