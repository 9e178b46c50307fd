#include "ProcessorHarness.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

using namespace TMB;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using Controls = std::array<float, numQuilletParameters>;

// Normalised values; Filter 1/3 is "BandPass", 2/3 "HighPass".
//                          Power Tune   Filter        FiltByp Attack AttMute Sustain SusMute Mix    DryMute
const Controls controlSets[] {
    Controls { 1.0f, 0.604f, 1.0f,         0.0f,   0.512f, 0.0f,   0.308f, 0.0f,   0.307f, 0.0f },
    Controls { 1.0f, 0.1f,   1.0f / 3.0f,  0.0f,   0.9f,   0.0f,   0.7f,   0.0f,   1.0f,   0.0f },
    Controls { 1.0f, 0.9f,   2.0f / 3.0f,  1.0f,   0.2f,   0.0f,   1.0f,   0.0f,   0.6f,   1.0f },
    Controls { 0.0f, 0.5f,   0.0f,         0.0f,   0.7f,   1.0f,   0.4f,   0.0f,   0.8f,   0.0f },
};

constexpr int numControlSets = (int) std::size (controlSets);

void setControls (BaseProcessor& processor, const Controls& controls)
{
    for (int i = 0; i < numQuilletParameters; ++i)
        test::setNormalised (processor, i, controls[(size_t) i]);
}

juce::AudioBuffer<float> drum (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    test::fillDrumSignal (buffer, sampleRate);
    return buffer;
}

/** Processes `buffer` in place in blocks of at most `maxBlock` samples. */
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int maxBlock)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += maxBlock)
    {
        const auto length = juce::jmin (maxBlock, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

/** What one instance with one control set gives: its saved state and one processed block. */
struct Outcome
{
    juce::MemoryBlock state;
    juce::AudioBuffer<float> output;
};

Outcome runInstance (QuilletProcessor& processor, const Controls& controls, bool prepared)
{
    Outcome outcome;

    if (prepared)
        test::prepare (processor, sampleRate, blockSize);

    setControls (processor, controls);

    if (prepared)
    {
        outcome.output = drum (2, blockSize);
        processInBlocks (processor, outcome.output, blockSize);
    }

    processor.getStateInformation (outcome.state);
    return outcome;
}

/**
    Instances are created and destroyed on several threads at once, some
    prepared and some not, several alive together, each with its own
    controls. Whatever the others do, each one saves and sounds exactly as a
    lone instance with the same controls.
*/
TEST (Lifecycle, InstancesOnSeveralThreadsShareNothing)
{
    constexpr int numThreads = 4;
    constexpr int numRounds = 25;
    constexpr int instancesAlive = 4;

    std::vector<Outcome> expected;

    for (const auto& controls : controlSets)
    {
        const auto processor = test::makeQuillet();
        expected.push_back (runInstance (*processor, controls, true));
    }

    std::atomic<int> checked { 0 }, wrongStates { 0 }, wrongOutputs { 0 };

    const auto work = [&] (int thread)
    {
        for (int round = 0; round < numRounds; ++round)
        {
            std::unique_ptr<QuilletProcessor> alive[instancesAlive];

            for (auto& processor : alive)
                processor = test::makeQuillet();

            for (int k = 0; k < instancesAlive; ++k)
            {
                const auto set = (thread + round + k) % numControlSets;
                const auto prepared = (k + round) % 2 == 0;
                const auto outcome = runInstance (*alive[k], controlSets[set], prepared);

                if (outcome.state != expected[(size_t) set].state)
                    ++wrongStates;

                if (prepared && ! identical (outcome.output, expected[(size_t) set].output))
                    ++wrongOutputs;

                ++checked;
            }
        }
    };

    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back (work, t);

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (checked.load(), numThreads * numRounds * instancesAlive);
    EXPECT_EQ (wrongStates.load(), 0);
    EXPECT_EQ (wrongOutputs.load(), 0);
}

struct Settings
{
    double sampleRate;
    int blockSize;
    juce::AudioChannelSet channels;
};

/**
    One instance prepared again and again with other rates, block sizes and
    layouts, a few blocks after each; after every preparation it sounds
    exactly as a new instance prepared the same way.
*/
TEST (Lifecycle, RepeatedPreparationLeavesNothingBehind)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    const Settings sequence[] {
        { 44100.0, 512, stereo }, { 48000.0, 64, mono },    { 96000.0, 4096, stereo }, { 44100.0, 512, stereo },
        { 22050.0, 1, mono },     { 192000.0, 2048, stereo }, { 48000.0, 480, stereo }, { 48000.0, 480, mono },
        { 8000.0, 33, stereo },   { 88200.0, 1024, mono },
    };

    const auto processor = test::makeQuillet();
    setControls (*processor, controlSets[0]);

    for (const auto& settings : sequence)
    {
        SCOPED_TRACE (testing::Message() << settings.sampleRate << " Hz, " << settings.blockSize << ", "
                                         << settings.channels.size() << " channels");

        processor->releaseResources();
        test::prepare (*processor, settings.sampleRate, settings.blockSize, settings.channels);

        const auto fresh = test::makeQuillet();
        test::prepare (*fresh, settings.sampleRate, settings.blockSize, settings.channels);
        setControls (*fresh, controlSets[0]);

        const auto numSamples = settings.blockSize * 3 + 1;
        auto output = drum (settings.channels.size(), numSamples);
        auto expected = output;

        processInBlocks (*processor, output, settings.blockSize);
        processInBlocks (*fresh, expected, settings.blockSize);

        EXPECT_TRUE (identical (output, expected));
    }
}

/** A block longer than the prepared maximum is processed whole, as the same samples in allowed blocks would be. */
TEST (Lifecycle, ABlockLongerThanPreparedIsProcessedWhole)
{
    constexpr int preparedMaximum = 64;
    constexpr int longBlock = 4000;

    const auto processor = test::makeQuillet();
    const auto reference = test::makeQuillet();

    for (auto* p : { processor.get(), reference.get() })
    {
        test::prepare (*p, sampleRate, preparedMaximum);
        setControls (*p, controlSets[1]);
    }

    auto output = drum (2, longBlock);
    auto expected = output;

    processInBlocks (*processor, output, longBlock);
    processInBlocks (*reference, expected, preparedMaximum);

    EXPECT_TRUE (identical (output, expected));
}

/** A block of no samples reads and writes nothing and leaves the next block as it would be. */
TEST (Lifecycle, ABlockOfNoSamplesChangesNothing)
{
    const auto processor = test::makeQuillet();
    const auto reference = test::makeQuillet();

    for (auto* p : { processor.get(), reference.get() })
    {
        test::prepare (*p, sampleRate, blockSize);
        setControls (*p, controlSets[2]);
    }

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);

    juce::AudioBuffer<double> emptyDoubles (2, 0);
    processor->processBlock (emptyDoubles, midi);

    auto output = drum (2, blockSize);
    auto expected = output;

    processInBlocks (*processor, output, blockSize);
    processInBlocks (*reference, expected, blockSize);

    EXPECT_TRUE (identical (output, expected));
}

} // namespace
