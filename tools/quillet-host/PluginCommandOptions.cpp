/*
 * Turns the collected --program and --set texts into a program name and pairs of ID and value,
 * checking only their shape; the parser must have run before checkSetupOptions() is called.
 */
#include "PluginCommandOptions.h"

#include <CLI/CLI.hpp>

namespace TMB
{

void PluginCommandOptions::declareSetupOptions (CLI::App& command)
{
    programText.declare (command, "NAME|INDEX", "a factory program, applied before the parameters are set");
    command.add_option ("--set", settingTexts,
                        "a parameter by ID: 0..1 for knobs, a choice index or name (Filter=LowPass); "
                        "repeatable, and the last value given for a parameter wins")
        ->type_name ("ID=VALUE")
        ->allow_extra_args (false);
}

juce::Result PluginCommandOptions::checkSetupOptions()
{
    if (const auto read = programText.read (program); read.failed())
        return read;

    settings.clear();

    for (const auto& text : settingTexts)
    {
        // The first "=" divides the text, so "Filter=a=b" gives the ID "Filter" and the value
        // "a=b"; "Attack=" passes with an empty value.
        const auto value = OptionText::fromUtf8 (text);
        const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();

        if (! value.containsChar ('=') || id.isEmpty())
            return juce::Result::fail ("--set wants ID=VALUE, for example --set Attack=0.6 (got \"" + value + "\")");

        settings.add ({ id, value.fromFirstOccurrenceOf ("=", false, false).trim() });
    }

    return juce::Result::ok();
}

juce::File PluginCommandOptions::resolve (const juce::String& path)
{
    // getChildFile ("") would give the current folder itself, so a missing path has to be caught
    // first.
    if (path.isEmpty())
        return {};

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

} // namespace TMB
