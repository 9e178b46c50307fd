#include "HostFixture.h"

namespace TMB::test
{
namespace
{

using HostProgramTest = HostFixture;

constexpr int snare = 1;

struct ProgramValue
{
    const char* parameter;
    float snare;
    float defaultValue;
};

// Plain values of "Snare" and of the defaults: Filter 3 is Scoop.
const ProgramValue programValues[] {
    { "Power", 1.0f, 1.0f },      { "Tune", 0.604f, 0.0f },       { "Filter", 3.0f, 3.0f },
    { "FilterByp", 0.0f, 0.0f },  { "Attack", 0.512f, 0.0f },     { "AttackMute", 0.0f, 0.0f },
    { "Sustain", 0.308f, 0.0f },  { "SustainMute", 0.0f, 0.0f },  { "Mix", 0.307f, 0.0f },
    { "DryMute", 0.0f, 0.0f },
};

/** Normalised as the host shows it: Filter's four choices are 0, 1/3, 2/3 and 1. */
float normalised (const char* name, float plain)
{
    return juce::String (name) == "Filter" ? plain / 3.0f : plain;
}

// What a program did, both in the state the host saves (the processor's) and
// in the values the host itself shows for the parameters.
void expectSavedSnare (juce::AudioPluginInstance& plugin, bool applied)
{
    const auto state = HostFixture::savedProcessorState (plugin);
    ASSERT_NE (state, nullptr);

    for (const auto& [name, snare, defaultValue] : programValues)
    {
        const auto expected = applied ? snare : defaultValue;
        EXPECT_EQ ((float) HostFixture::savedValue (*state, name), expected) << name;

        auto* parameter = HostFixture::findParameter (plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        EXPECT_FLOAT_EQ (parameter->getValue(), normalised (name, expected)) << name;
    }
}

TEST_F (HostProgramTest, FourFactoryProgramsInOrder)
{
    ASSERT_EQ (instance->getNumPrograms(), 4);
    EXPECT_EQ (instance->getProgramName (0), "Default");
    EXPECT_EQ (instance->getProgramName (1), "Snare");
    EXPECT_EQ (instance->getProgramName (2), "Toms");
    EXPECT_EQ (instance->getProgramName (3), "BassDrum");
    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (HostProgramTest, ChangeAfterAProcessedBlockSetsTheParameters)
{
    instance->prepareToPlay (sampleRate, blockSize);
    processSilentBlock (*instance);

    instance->setCurrentProgram (snare);
    expectSavedSnare (*instance, true);
}

TEST_F (HostProgramTest, ChangeBeforeTheFirstBlockIsSwallowed)
{
    instance->prepareToPlay (sampleRate, blockSize);

    instance->setCurrentProgram (snare);
    expectSavedSnare (*instance, false);

    processSilentBlock (*instance);
    expectSavedSnare (*instance, false);

    instance->setCurrentProgram (snare);
    expectSavedSnare (*instance, true);
}

} // namespace
} // namespace TMB::test
