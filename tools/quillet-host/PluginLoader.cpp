/*
 * Finds the expected effect class in a VST3 bundle and makes instances of it. open() scans the
 * folder into a class list, then copies the entry whose name and vendor both match into the
 * description. createInstance() works from that copy and is gated by openedBundle, which is set
 * only when a match is found.
 */
#include "PluginLoader.h"

namespace TMB
{

PluginLoader::PluginLoader()
{
    formatManager.addFormat (new juce::VST3PluginFormat());
}

juce::File PluginLoader::getBuiltBundle()
{
    return juce::File (QUILLET_BUILT_BUNDLE);
}

juce::Result PluginLoader::open (const juce::File& bundle)
{
    // Forgotten before the scan, so that after a failed open() createInstance() refuses instead of
    // making an instance from the previous bundle.
    openedBundle = juce::File();
    classes.clear();

    if (const auto scanned = scan (bundle); scanned.failed())
        return scanned;

    for (const auto* candidate : classes)
    {
        if (candidate->name == expectedName && candidate->manufacturerName == expectedVendor)
        {
            description = *candidate;
            openedBundle = bundle;
            return juce::Result::ok();
        }
    }

    // scan() fails on an empty list, so there is a first entry to name here.
    const auto* found = classes.getFirst();
    return juce::Result::fail (bundle.getFullPathName() + " is not " + expectedName + " by " + expectedVendor
                               + " (it holds \"" + found->name + "\" by \"" + found->manufacturerName + "\")");
}

juce::Result PluginLoader::scan (const juce::File& bundle)
{
    const auto path = bundle.getFullPathName();

    if (! bundle.exists())
        return juce::Result::fail ("no plug-in bundle at " + path);

    // Index 0 is the VST3 format, the only one that the constructor adds.
    auto* format = formatManager.getFormat (0);

    // JUCE wants the bundle folder; the shared object inside it is not a VST3 "file".
    if (! bundle.isDirectory() || ! format->fileMightContainThisPluginType (path))
        return juce::Result::fail (path + " is not a VST3 bundle (expected a folder named *.vst3)");

    format->findAllTypesForFile (classes, path);

    if (classes.isEmpty())
        return juce::Result::fail (path + " could not be loaded as a VST3 module (no effect class found)");

    return juce::Result::ok();
}

const juce::File& PluginLoader::getBundle() const noexcept
{
    return openedBundle;
}

const juce::OwnedArray<juce::PluginDescription>& PluginLoader::getClasses() const noexcept
{
    return classes;
}

const juce::PluginDescription& PluginLoader::getDescription() const noexcept
{
    return description;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::createInstance (double sampleRate, int blockSize,
                                                                         juce::String& error)
{
    if (openedBundle == juce::File())
    {
        error = "no bundle has been opened";
        return nullptr;
    }

    auto instance = formatManager.createPluginInstance (description, sampleRate, blockSize, error);

    // The caller is promised a reason with every null, so an empty message is replaced by a
    // general one.
    if (instance == nullptr && error.isEmpty())
        error = "JUCE could not create an instance of " + description.name;

    return instance;
}

} // namespace TMB
