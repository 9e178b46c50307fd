#include "AudioThreadGuard.h"
#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{

using namespace TMB;

constexpr int blockSize = 512;
constexpr int numBlocks = 400;

/** The product, counting on the audio thread every value handed to its signal processor. */
class CountingQuillet : public QuilletProcessor
{
public:
    void parameterUpdated (int index, float) override
    {
        ++handOvers[index];
    }

    QuilletDsp& enhancer() const noexcept    { return *static_cast<QuilletDsp*> (dsp); }

    int handOvers[numQuilletParameters] {};
};

/** What the blocks under the guard did. */
struct AudioThreadRecord
{
    int allocations = 0;
    int locks = 0;
    int filterDesigns = 0;
    int glidingBlocks = 0;
};

bool isGliding (const QuilletDsp& dsp)
{
    return ! std::equal (std::begin (dsp.smoothedValues), std::end (dsp.smoothedValues), std::begin (dsp.targetValues));
}

template <typename Sample>
void runBlocksWithAutomation (CountingQuillet& processor, AudioThreadRecord& record)
{
    juce::AudioBuffer<Sample> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto& enhancer = processor.enhancer();

    for (int block = 0; block < numBlocks; ++block)
    {
        test::fillDrumSignal (buffer, 48000.0, block * blockSize);

        // Every parameter moves before every block, as under dense
        // automation, the way JUCE's VST3 wrapper applies a host's changes:
        // through setValueNotifyingHost, which the parameter state follows.
        // The values are set outside the guard's watch; JUCE's listener
        // calls are JUCE's own.
        for (int i = 0; i < numQuilletParameters; ++i)
            test::setNormalised (processor, i, (float) ((block + i) % 7) / 6.0f);

        const auto filterBefore = processor.handOvers[Filter] + processor.handOvers[FilterByp];

        {
            const test::AudioThreadGuard guard;
            processor.processBlock (buffer, midi);
            record.allocations += guard.getNumAllocations();
            record.locks += guard.getNumLocks();
        }

        record.filterDesigns += processor.handOvers[Filter] + processor.handOvers[FilterByp] - filterBefore;
        record.glidingBlocks += isGliding (enhancer) ? 1 : 0;
    }
}

TEST (AudioThread, TheGuardSeesAllocationsAndLocks)
{
    const test::AudioThreadGuard guard;
    const auto text = juce::String::repeatedString ("x", 100);
    juce::CriticalSection lock;
    const juce::ScopedLock scope (lock);

    EXPECT_GT (guard.getNumAllocations(), 0);
    EXPECT_GT (guard.getNumLocks(), 0);
}

TEST (AudioThread, AutomatedBlocksAllocateNothingAndTakeNoLock)
{
    CountingQuillet processor;

    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        test::prepare (processor, rate, blockSize);
        std::fill (std::begin (processor.handOvers), std::end (processor.handOvers), 0);

        AudioThreadRecord record;
        runBlocksWithAutomation<float> (processor, record);
        runBlocksWithAutomation<double> (processor, record);

        EXPECT_EQ (record.allocations, 0);
        EXPECT_EQ (record.locks, 0);

        // The automation really reached the signal processor under the guard:
        // each parameter many times, the filter redesigned, and the controls
        // gliding toward new values.
        for (int i = 0; i < numQuilletParameters; ++i)
            EXPECT_GE (processor.handOvers[i], numBlocks / 2) << "parameter " << i;

        EXPECT_GE (record.filterDesigns, numBlocks);
        EXPECT_GE (record.glidingBlocks, numBlocks);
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
