#include "AudioThreadGuard.h"
#include "ProcessorHarness.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

namespace
{

using namespace TMB;

constexpr int blockSize = 512;
constexpr int numBlocks = 400;

template <typename Sample>
void runBlocksWithAutomation (QuilletProcessor& processor, int& allocations, int& locks)
{
    juce::AudioBuffer<Sample> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto& parameters = processor.getParameters();

    for (int block = 0; block < numBlocks; ++block)
    {
        test::fillDrumSignal (buffer, 48000.0, block * blockSize);

        // Every parameter moves before every block, as under dense automation;
        // the values themselves are set outside the audio thread's watch.
        for (int i = 0; i < parameters.size(); ++i)
            parameters[i]->setValue ((float) ((block + i) % 7) / 6.0f);

        const test::AudioThreadGuard guard;
        processor.processBlock (buffer, midi);
        allocations += guard.getNumAllocations();
        locks += guard.getNumLocks();
    }
}

TEST (AudioThread, ProcessingAllocatesNothingAndTakesNoLock)
{
    const auto processor = test::makeQuillet();

    {
        // The guard must see what it is meant to see.
        const test::AudioThreadGuard guard;
        const auto text = juce::String::repeatedString ("x", 100);
        juce::CriticalSection lock;
        const juce::ScopedLock scope (lock);
        EXPECT_GT (guard.getNumAllocations(), 0);
        EXPECT_GT (guard.getNumLocks(), 0);
    }

    for (const auto rate : { 44100.0, 96000.0 })
    {
        test::prepare (*processor, rate, blockSize);

        int allocations = 0, locks = 0;
        runBlocksWithAutomation<float> (*processor, allocations, locks);
        runBlocksWithAutomation<double> (*processor, allocations, locks);

        EXPECT_EQ (allocations, 0) << rate;
        EXPECT_EQ (locks, 0) << rate;
    }
}

TEST (AudioThread, BypassedBlocksAllocateNothing)
{
    const auto processor = test::makeQuillet();
    test::prepare (*processor, 48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    test::fillDrumSignal (buffer, 48000.0);

    const test::AudioThreadGuard guard;
    for (int block = 0; block < 10; ++block)
        processor->processBlockBypassed (buffer, midi);

    EXPECT_EQ (guard.getNumAllocations(), 0);
    EXPECT_EQ (guard.getNumLocks(), 0);
}

} // namespace
