#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TMB
{

/**
    Loads a VST3 bundle the way a host does: through JUCE's VST3 hosting,
    never by linking the plug-in's code.

    open() scans the bundle and picks its Quillet effect class; after that,
    createInstance() makes as many independent instances of it as needed.
    All calls belong on the message thread, as VST3 requires.
*/
class PluginLoader
{
public:
    static constexpr const char* expectedName = "Quillet";
    static constexpr const char* expectedVendor = "Tamberlo";

    PluginLoader();

    /** The bundle that the build produced next to this program. */
    static juce::File getBuiltBundle();

    /** Scans the bundle folder (not the module inside it) and finds the Quillet class. */
    juce::Result open (const juce::File& bundle);

    /** The bundle given to the last successful open(). */
    const juce::File& getBundle() const noexcept;

    /** Every effect class that JUCE's hosting lists for the bundle, in factory order. */
    const juce::OwnedArray<juce::PluginDescription>& getClasses() const noexcept;

    /** The Quillet class among them; only meaningful after a successful open(). */
    const juce::PluginDescription& getDescription() const noexcept;

    /** Creates a new, unprepared instance; null, with `error` set, when that fails. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize,
                                                               juce::String& error);

private:
    juce::Result scan (const juce::File& bundle);

    juce::AudioPluginFormatManager formatManager;
    juce::File openedBundle;
    juce::OwnedArray<juce::PluginDescription> classes;
    juce::PluginDescription description;

    JUCE_DECLARE_NON_COPYABLE (PluginLoader)
};

} // namespace TMB
