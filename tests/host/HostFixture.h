#pragma once

#include "PluginLoader.h"

#include <gtest/gtest.h>

#include <memory>

namespace TMB::test
{

/**
    Opens the built Quillet.vst3 through the same loader as quillet-host and
    creates one hosted instance per test, as a DAW would.
*/
class HostFixture : public testing::Test
{
public:
    /**
        The processor's own state blob as XML, taken from the state that JUCE's
        hosting saves for the instance (it wraps the component's stream); null
        when it cannot be read.
    */
    static std::unique_ptr<juce::XmlElement> savedProcessorState (juce::AudioPluginInstance& plugin);

    /** A parameter's plain value in the processor's saved state; NaN when it is missing. */
    static double savedValue (const juce::XmlElement& state, const juce::String& parameterId);

    /** The parameter with this name, or null. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor,
                                                         const juce::String& name);

protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void SetUp() override;
    void TearDown() override;

    /** Another, independent instance of the same class. */
    std::unique_ptr<juce::AudioPluginInstance> createInstance();

    /** Processes one block of silence, which lets a pending program change through. */
    static void processSilentBlock (juce::AudioProcessor& processor);

    PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

} // namespace TMB::test
