#pragma once

#include <juce_core/juce_core.h>

namespace TMB::test
{

/** What the editor keeps under the test's home folder, and what else is there. */
struct HomeFolder
{
    /** The folder of the settings file, "Tamberlo" in the application-data folder. */
    static juce::File settingsFolder();

    static juce::File settingsFile();

    /** Writes `text` as the settings file. */
    static bool writeSettings (const juce::String& text);

    /** Every file and folder under the home folder, by path, but for the caches that system libraries keep there. */
    static juce::StringArray listFiles();
};

} // namespace TMB::test
