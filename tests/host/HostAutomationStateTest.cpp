#include "HostFixture.h"

#include <cmath>
#include <thread>

namespace TMB::test
{
namespace
{

/**
    What a host shows of the parameters and the state it saves must agree,
    whatever the host did before: the sequences below are those of a
    conformance tool's automation, thread-safety and fuzzing tests, each
    followed by its state-restoration test. All of them set the wrapper's
    program parameter among the others, so a program is chosen in between.
*/
using HostAutomationStateTest = HostFixture;

constexpr int subBlockSize = 32;
constexpr int maxChangesPerSubBlock = 10;
constexpr int blocksPerSetting = 4;
constexpr int fuzzRounds = 50;
constexpr int threadedChanges = 2000;
constexpr float tolerance = 1.0e-6f;
constexpr double threadedSampleRate = 48000.0;
constexpr int threadedBlockSize = 256;

juce::Array<juce::AudioProcessorParameter*> automatableParameters (juce::AudioProcessor& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;

    for (auto* parameter : plugin.getParameters())
        if (parameter->isAutomatable())
            result.add (parameter);

    return result;
}

bool isProgramParameter (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getName (1024) == "Program";
}

/** A normalised value as a stepped parameter holds it: the nearest step, halves rounding up. */
float asHeld (const juce::AudioProcessorParameter& parameter, float normalised)
{
    const auto steps = parameter.getNumSteps();

    if (! parameter.isDiscrete() || steps < 2)
        return normalised;

    const auto last = (float) (steps - 1);
    return std::floor (normalised * last + 0.5f) / last;
}

/** A plain value of the saved state as the normalised value the host should show. */
float savedAsNormalised (const juce::AudioProcessorParameter& parameter, double plain)
{
    const auto steps = parameter.getNumSteps();
    return parameter.isDiscrete() && steps >= 2 ? (float) (plain / (steps - 1)) : (float) plain;
}

void processNoise (juce::AudioProcessor& plugin, juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

/** Every automatable parameter set to random values again and again, without audio. */
void fuzzParameters (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    const auto parameters = automatableParameters (plugin);

    for (int round = 0; round < fuzzRounds; ++round)
        for (auto* parameter : parameters)
            parameter->setValue (random.nextFloat());
}

/** At each rate and block size, up to ten random parameters set before each 32-sample sub-block. */
void automateBetweenSubBlocks (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    const auto parameters = automatableParameters (plugin);

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto blockSize : { 64, 256, 1024 })
        {
            plugin.releaseResources();
            plugin.prepareToPlay (rate, blockSize);

            juce::AudioBuffer<float> block (plugin.getTotalNumOutputChannels(), blockSize);

            for (int b = 0; b < blocksPerSetting; ++b)
            {
                for (int start = 0; start < blockSize; start += subBlockSize)
                {
                    for (int n = random.nextInt (maxChangesPerSubBlock + 1); --n >= 0;)
                        parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());

                    juce::AudioBuffer<float> subBlock (block.getArrayOfWritePointers(), block.getNumChannels(),
                                                       start, subBlockSize);
                    processNoise (plugin, subBlock, random);
                }
            }
        }
    }
}

/**
    Random values set from a second thread while blocks are processed. The
    host keeps the values for its controller until it next flushes them, so
    the end state does not depend on how the two threads interleave.
*/
void automateFromAnotherThread (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    const auto parameters = automatableParameters (plugin);
    plugin.prepareToPlay (threadedSampleRate, threadedBlockSize);

    std::atomic<bool> writing { true };
    std::thread writer ([&]
    {
        for (int n = 0; n < threadedChanges; ++n)
            parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());

        writing = false;
    });

    juce::Random noise (7);
    juce::AudioBuffer<float> block (plugin.getTotalNumOutputChannels(), threadedBlockSize);

    while (writing)
        processNoise (plugin, block, noise);

    writer.join();
    processNoise (plugin, block, noise);
}

/** Each parameter the host shows reads as the plug-in's saved state holds it. */
void expectHostShowsTheSavedState (juce::AudioPluginInstance& plugin)
{
    const auto saved = HostFixture::savedProcessorState (plugin);
    ASSERT_NE (saved, nullptr);

    for (auto* parameter : automatableParameters (plugin))
    {
        const auto name = parameter->getName (1024);

        // The wrapper keeps the bypass and the program outside the processor's state.
        if (saved->getChildByAttribute ("id", name) == nullptr)
            continue;

        EXPECT_NEAR (asHeld (*parameter, parameter->getValue()),
                     savedAsNormalised (*parameter, HostFixture::savedValue (*saved, name)), tolerance)
            << name;
    }
}

/**
    The conformance tool's state restoration: for each automatable parameter
    in turn, remember its value, move it, restore the saved state and read it
    again. The program parameter is left out: the state does not carry the
    program, so the tool's own check of it fails for any plug-in whose
    programs set parameters.
*/
void expectEachParameterRestored (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);

    for (auto* parameter : automatableParameters (plugin))
    {
        if (isProgramParameter (*parameter))
            continue;

        const auto before = asHeld (*parameter, parameter->getValue());
        parameter->setValue (random.nextFloat());
        plugin.setStateInformation (state.getData(), (int) state.getSize());

        EXPECT_NEAR (asHeld (*parameter, parameter->getValue()), before, tolerance) << parameter->getName (1024);
    }
}

struct SequenceCase
{
    const char* name;
    void (*run) (juce::AudioPluginInstance&, juce::Random&);
};

const SequenceCase sequences[] {
    { "parameter fuzzing", fuzzParameters },
    { "automation between sub-blocks", automateBetweenSubBlocks },
    { "automation from another thread", automateFromAnotherThread },
};

TEST_F (HostAutomationStateTest, HostAndSavedStateAgreeAfterEachSequence)
{
    for (const auto& sequence : sequences)
    {
        for (const auto seed : { 1, 2, 3, 4 })
        {
            SCOPED_TRACE (testing::Message() << sequence.name << ", seed " << seed);

            auto plugin = createInstance();
            ASSERT_NE (plugin, nullptr);
            plugin->prepareToPlay (sampleRate, blockSize);
            processSilentBlock (*plugin);

            juce::Random random (seed);
            sequence.run (*plugin, random);

            expectHostShowsTheSavedState (*plugin);
            expectEachParameterRestored (*plugin, random);
        }
    }
}

TEST_F (HostAutomationStateTest, AProgramChosenAfterPowerWasSwitchedOffShowsAsSaved)
{
    instance->prepareToPlay (sampleRate, blockSize);
    processSilentBlock (*instance);

    auto* power = findParameter (*instance, "Power");
    auto* program = findParameter (*instance, "Program");
    ASSERT_NE (power, nullptr);
    ASSERT_NE (program, nullptr);

    // Off, then "Snare" (program 1 of 0..3), whose Power is On.
    power->setValue (0.25f);
    program->setValue (1.0f / 3.0f);

    const auto saved = savedProcessorState (*instance);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (savedValue (*saved, "Power"), 1.0);
    EXPECT_EQ (savedValue (*saved, "Mix"), (double) 0.307f);
    EXPECT_EQ (power->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (findParameter (*instance, "Mix")->getValue(), 0.307f);

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    power->setValue (0.0f);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (power->getValue(), 1.0f);
}

} // namespace
} // namespace TMB::test
