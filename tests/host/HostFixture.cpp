/*
 * Opens the built bundle and makes one plug-in instance before a test body runs, and offers the
 * helpers that the host tests share. The saved-state helpers chain: savedProcessorState unwraps
 * the blob into XML, and savedValue then searches that XML.
 */
#include "HostFixture.h"

namespace TMB::test
{

void HostFixture::SetUp()
{
    const auto opened = loader.open (PluginLoader::getBuiltBundle());
    ASSERT_TRUE (opened.wasOk()) << opened.getErrorMessage();

    instance = createInstance();
    ASSERT_NE (instance, nullptr);
}

void HostFixture::TearDown()
{
    // Released here while loader, which created the instance, is still alive.
    instance.reset();
}

std::unique_ptr<juce::AudioPluginInstance> HostFixture::createInstance()
{
    juce::String error;
    auto created = loader.createInstance (sampleRate, blockSize, error);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The caller therefore gets the null and has to check it.
    EXPECT_NE (created, nullptr) << error;
    return created;
}

juce::AudioProcessorParameter* HostFixture::findParameter (juce::AudioProcessor& processor,
                                                           const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

std::unique_ptr<juce::XmlElement> HostFixture::savedProcessorState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);

    // Two layers are peeled off: the outer XML carries the component's stream as base64 text, and
    // the decoded bytes are again a JUCE XML blob.
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

    if (wrapper == nullptr)
        return nullptr;

    const auto* component = wrapper->getChildByName ("IComponent");
    juce::MemoryBlock componentState;

    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
}

double HostFixture::savedValue (const juce::XmlElement& state, const juce::String& parameterId)
{
    if (const auto* element = state.getChildByAttribute ("id", parameterId))
        return element->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());

    // NaN equals nothing, so a missing parameter fails an EXPECT_EQ even against 0.0.
    return std::numeric_limits<double>::quiet_NaN();
}

void HostFixture::processSilentBlock (juce::AudioProcessor& processor)
{
    juce::MidiBuffer midi;

    // The buffer's sample type has to match the precision that the processor is set to.
    if (processor.isUsingDoublePrecision())
    {
        juce::AudioBuffer<double> buffer (processor.getTotalNumOutputChannels(), blockSize);
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
    else
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}

} // namespace TMB::test
