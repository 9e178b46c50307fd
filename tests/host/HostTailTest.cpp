/*
 * Checks the tail length that the hosted instance reports, first against a QuilletDsp prepared in
 * this process and then against the sound itself. The second test feeds half a second of loud
 * input, then silence, and measures how long the output stays above the silence level.
 */
#include "HostFixture.h"
#include "ProcessorHarness.h"
#include "QuilletDsp.h"

#include <cmath>

namespace TMB::test
{
namespace
{

// The level as a linear amplitude: 10 to the power of -90/20.
constexpr double silenceLevel = 3.1622776601683795e-5;   // -90 dBFS

using HostTailTest = HostFixture;

TEST_F (HostTailTest, TheHostSeesTheTailOfTheRateItPrepared)
{
    const auto owner = makeQuillet();

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        QuilletDsp inProcess { *owner };
        inProcess.prepare (rate, blockSize, 2, 2);

        // The same instance is prepared again for each rate, so a tail kept from the previous rate
        // would show up as a mismatch.
        instance->setRateAndBufferSizeDetails (rate, blockSize);
        instance->prepareToPlay (rate, blockSize);

        // The component reports whole samples, which JUCE's hosting turns back into seconds.
        EXPECT_GT (instance->getTailLengthSeconds(), 0.25);
        EXPECT_EQ (instance->getTailLengthSeconds(), inProcess.getTailSeconds());
        instance->releaseResources();
    }
}

TEST_F (HostTailTest, TheOutputFallsSilentWithinTheReportedTail)
{
    for (const auto& [name, value] : { std::pair { "Attack", 1.0f }, { "Sustain", 1.0f }, { "Mix", 1.0f },
                                       { "Filter", 0.0f }, { "Tune", 0.9f } })
    {
        auto* parameter = findParameter (*instance, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }

    instance->prepareToPlay (sampleRate, blockSize);
    const auto tail = instance->getTailLengthSeconds();

    // The cast applies before the division, so both counts are rounded down to whole blocks.
    // Listening goes on 0.1 s past the tail, because sound that outlasts it could not be noticed
    // otherwise.
    const auto inputBlocks = (int) (0.5 * sampleRate) / blockSize;
    const auto listenBlocks = (int) ((tail + 0.1) * sampleRate) / blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Stays -1 if nothing is audible, which makes rangOut zero.
    int lastAudible = -1;

    for (int block = 0; block < inputBlocks + listenBlocks; ++block)
    {
        // The buffer is refilled for every block because processBlock overwrites it with the
        // output. The input alternates between +1 and -1, full scale at half the sample rate.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, block < inputBlocks ? (i % 2 == 0 ? 1.0f : -1.0f) : 0.0f);

        instance->processBlock (buffer, midi);

        // Positions count from the first silent sample, not from the start of the run.
        if (block >= inputBlocks)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (std::abs (buffer.getSample (ch, i)) >= silenceLevel)
                        lastAudible = (block - inputBlocks) * blockSize + i;
    }

    instance->releaseResources();

    // Adding one turns an index into a length: a last audible sample at index 99 means 100 samples
    // of sound.
    const auto rangOut = (lastAudible + 1) / sampleRate;
    EXPECT_GT (rangOut, 0.2) << "the body layer rings on after the input";
    EXPECT_LE (rangOut, tail);
}

} // namespace
} // namespace TMB::test
