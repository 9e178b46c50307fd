#pragma once

#include "RenderOptions.h"

namespace TMB
{

/**
    The arguments of `quillet-host editor`:

        editor [BUNDLE] [--in FILE] [--program NAME|INDEX] [--set ID=VALUE]...
               [--menu] [--screenshot FILE.png]

    --program and --set mean what they mean to `render`, and are checked the
    same way: their shape here, their names and values once the plug-in is
    loaded.
*/
class EditorOptions
{
public:
    /** Reads the arguments after the word "editor"; fails with a one-line reason. */
    juce::Result parse (const juce::StringArray& arguments);

    juce::String bundlePath;
    juce::String inputPath;
    juce::String program;
    juce::Array<RenderOptions::Setting> settings;
    juce::String screenshotPath;
    bool openMenu = false;

    static juce::String getUsage();

private:
    juce::Result parseOption (const juce::String& option, const juce::String& value);
};

} // namespace TMB
