/*
 * Saves the state of hosted instances and checks what comes back from it. One test carries values
 * away from their defaults into a second instance, one uses an untouched instance's state to undo
 * changes, and one unpacks the saved bytes down to the processor's own blob.
 */
#include "HostFixture.h"

namespace TMB::test
{
namespace
{

using HostStateTest = HostFixture;

struct Setting
{
    const char* parameter;
    float value;
};

// A value away from its default for every parameter (normalised; Filter 2/3 is HighPass).
const Setting settings[] {
    { "Power", 0.0f }, { "Tune", 0.25f }, { "Filter", 2.0f / 3.0f }, { "FilterByp", 1.0f },
    { "Attack", 0.625f }, { "AttackMute", 1.0f }, { "Sustain", 0.375f }, { "SustainMute", 1.0f },
    { "Mix", 0.875f }, { "DryMute", 1.0f },
};

TEST_F (HostStateTest, SavedComponentStateRestoresEveryParameterInAnotherInstance)
{
    for (const auto& [name, value] : settings)
    {
        auto* parameter = findParameter (*instance, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // A second instance holds none of the changes made above, so matching values can only have
    // come from the state.
    auto restored = createInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    for (const auto& [name, value] : settings)
    {
        auto* parameter = findParameter (*restored, name);
        ASSERT_NE (parameter, nullptr) << name;
        // This comparison allows a few units in the last place, since a value such as 2/3 may be
        // rounded on its way through the state. The test for defaults compares exactly.
        EXPECT_FLOAT_EQ (parameter->getValue(), value) << name;
    }
}

TEST_F (HostStateTest, RestoringAFreshStateReturnsEveryParameterToItsDefault)
{
    // No parameter of this instance has been touched, so its state stands for the defaults.
    juce::MemoryBlock freshState;
    instance->getStateInformation (freshState);

    auto changed = createInstance();
    ASSERT_NE (changed, nullptr);

    // A name that is not found is passed over here, because the closing loop asserts that each one
    // exists.
    for (const auto& [name, value] : settings)
        if (auto* parameter = findParameter (*changed, name))
            parameter->setValueNotifyingHost (value);

    changed->setStateInformation (freshState.getData(), (int) freshState.getSize());

    for (const auto& [name, value] : settings)
    {
        auto* parameter = findParameter (*changed, name);
        ASSERT_NE (parameter, nullptr) << name;
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << name;
    }
}

TEST_F (HostStateTest, ComponentStateCarriesTheProcessorsBlob)
{
    auto* mix = findParameter (*instance, "Mix");
    ASSERT_NE (mix, nullptr);
    mix->setValueNotifyingHost (0.5f);

    // JUCE's hosting wraps the component's and the controller's streams in
    // XML; the component's stream starts with the processor's own blob.
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (wrapper, nullptr);
    ASSERT_NE (wrapper->getChildByName ("IComponent"), nullptr);

    juce::MemoryBlock componentState;
    // This is JUCE's own text form, which puts the byte count before the data, so a general Base64
    // decoder would not read it.
    ASSERT_TRUE (componentState.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText()));
    ASSERT_GT (componentState.getSize(), 4u);
    EXPECT_EQ (juce::String::createStringFromData (componentState.getData(), 4), "VC2!");

    const auto blob = savedProcessorState (*instance);
    ASSERT_NE (blob, nullptr);
    EXPECT_TRUE (blob->hasTagName ("OK"));
    // Ten children, one for each entry in settings.
    EXPECT_EQ (blob->getNumChildElements(), 10);
    // 0.5 has an exact binary form, so no tolerance is needed.
    EXPECT_EQ (savedValue (*blob, "Mix"), 0.5);
}

} // namespace
} // namespace TMB::test
