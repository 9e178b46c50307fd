/*
 * Builds the paths of the settings folder and its file from JUCE's special locations, and writes
 * and lists what lies under the user's home.
 */
#include "HomeFolder.h"

namespace TMB::test
{

juce::File HomeFolder::settingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Tamberlo");
}

juce::File HomeFolder::settingsFile()
{
    return settingsFolder().getChildFile ("settings.json");
}

bool HomeFolder::writeSettings (const juce::String& text)
{
    // The folder may not exist yet, so it is created first; if that fails, no file is written and
    // the result is false.
    return settingsFolder().createDirectory() && settingsFile().replaceWithText (text);
}

juce::StringArray HomeFolder::listFiles()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto caches = home.getChildFile (".cache");
    juce::StringArray paths;

    for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile() != caches && ! entry.getFile().isAChildOf (caches))
            paths.add (entry.getFile().getFullPathName());

    // Directory iteration promises no order, so sorting lets two listings be compared with ==.
    paths.sort (false);
    return paths;
}

} // namespace TMB::test
