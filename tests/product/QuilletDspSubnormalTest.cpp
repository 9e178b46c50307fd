#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace TMB;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double hitSeconds = 0.25;
constexpr double silenceSeconds = 120.0;

using Controls = std::array<float, numQuilletParameters>;

struct SilenceCase
{
    const char* name;
    Controls controls;
};

//                                                 Power Tune    Filter FiltByp Attack  AttMute Sustain SusMute Mix     DryMute
const SilenceCase silenceCases[] {
    { "snare",                                   { 1.0f, 0.604f, 3.0f,  0.0f,   0.512f, 0.0f,   0.308f, 0.0f,   0.307f, 0.0f } },
    { "band-pass, wet only",                     { 1.0f, 0.4f,   1.0f,  0.0f,   0.8f,   0.0f,   0.7f,   0.0f,   1.0f,   1.0f } },
    { "gliding to zero: off, bypassed, muted",   { 0.0f, 0.0f,   0.0f,  1.0f,   0.3f,   1.0f,   0.2f,   1.0f,   0.0f,   0.0f } },
};

bool isSubnormal (double value)
{
    return std::fpclassify (value) == FP_SUBNORMAL;
}

/**
    Values that decay toward zero in silence (envelopes, filter state, the
    meter, and smoothed values gliding to a target of zero) must end at zero or
    stay normal: arithmetic on subnormal numbers is many times slower on most
    processors, and a decaying value can get stuck among them for good.
*/
TEST (QuilletDspSubnormals, NoneAreLeftAfterLongSilence)
{
    for (const auto& c : silenceCases)
    {
        SCOPED_TRACE (c.name);

        const auto owner = test::makeQuillet();
        QuilletDsp dsp { *owner };
        dsp.prepare (rate, blockSize, 2, 2);
        dsp.setParameter (Attack, 1.0f);
        dsp.setParameter (Sustain, 1.0f);
        dsp.setParameter (Mix, 0.5f);

        for (int i = 0; i < numQuilletParameters; ++i)
            dsp.setParameter (i, c.controls[(size_t) i]);

        juce::AudioBuffer<double> hit (2, (int) (rate * hitSeconds));
        test::fillDrumSignal (hit, rate);
        dsp.process (hit.getNumSamples(), hit.getArrayOfReadPointers(), hit.getArrayOfWritePointers());

        juce::AudioBuffer<double> silence (2, blockSize);

        for (int b = 0; b < (int) (rate * silenceSeconds) / blockSize; ++b)
        {
            silence.clear();
            dsp.process (blockSize, silence.getArrayOfReadPointers(), silence.getArrayOfWritePointers());
        }

        for (int i = 0; i < QuilletDsp::numSmoothedValues; ++i)
            EXPECT_FALSE (isSubnormal (dsp.smoothedValues[i])) << "smoothed value " << i << ": " << dsp.smoothedValues[i];

        EXPECT_FALSE (isSubnormal (dsp.meterLevel.load())) << dsp.meterLevel.load();

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (testing::Message() << "channel " << ch);

            for (const auto value : { dsp.oscEnvelope[ch], dsp.inputEnvelope[ch], dsp.transientEnvelope[ch],
                                      dsp.transientLevel[ch], dsp.filterState[ch][0], dsp.filterState[ch][1],
                                      dsp.oscillatorOut[ch], dsp.phase[ch] })
                EXPECT_FALSE (isSubnormal (value)) << value;

            for (int i = 0; i < blockSize; ++i)
                ASSERT_FALSE (isSubnormal (silence.getSample (ch, i))) << "output sample " << i;
        }
    }
}

constexpr double ringOutSeconds = 2.0;

/**
    A drum hit, silence while the body layer rings out, then the same hit
    scaled down by `tinyScale`, per channel.
*/
template <typename Sample>
juce::AudioBuffer<Sample> hitThenTinyHit (Sample tinyScale)
{
    const auto hitLength = (int) (rate * hitSeconds);
    const auto tinyStart = hitLength + (int) (rate * ringOutSeconds);
    juce::AudioBuffer<Sample> signal (2, tinyStart + hitLength);
    signal.clear();

    juce::AudioBuffer<Sample> hit (2, hitLength);
    test::fillDrumSignal (hit, rate);

    for (int ch = 0; ch < 2; ++ch)
    {
        signal.copyFrom (ch, 0, hit, ch, 0, hitLength);
        signal.copyFrom (ch, tinyStart, hit, ch, 0, hitLength);
        signal.applyGain (ch, tinyStart, hitLength, tinyScale);
    }

    return signal;
}

/** Where the tiny hit starts. */
int tinyHitStart()
{
    return (int) (rate * hitSeconds) + (int) (rate * ringOutSeconds);
}

void prepareLoud (QuilletDsp& dsp)
{
    dsp.prepare (rate, blockSize, 2, 2);
    dsp.setParameter (Tune, 0.4f);
    dsp.setParameter (Attack, 0.8f);
    dsp.setParameter (Sustain, 0.7f);
    dsp.setParameter (Mix, 1.0f);
    dsp.prepare (rate, blockSize, 2, 2);
}

template <typename Sample>
void processInBlocks (QuilletDsp& dsp, juce::AudioBuffer<Sample>& signal)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        Sample* channels[] { signal.getWritePointer (0, start), signal.getWritePointer (1, start) };
        dsp.process (std::min (blockSize, signal.getNumSamples() - start), channels, channels);
    }
}

/**
    Subnormal floats are normal numbers in double precision, where the
    enhancer computes: they must reach it and come back unchanged by the
    flushing of subnormal numbers during a block.
*/
TEST (QuilletDspSubnormals, SubnormalFloatsAreProcessedAsTheNumbersTheyAre)
{
    const auto owner = test::makeQuillet();
    const auto input = hitThenTinyHit (1.0e-39f);
    ASSERT_EQ (std::fpclassify (input.getSample (0, input.getNumSamples() - 1)), FP_SUBNORMAL);

    QuilletDsp floatDsp { *owner }, doubleDsp { *owner }, dryDsp { *owner };
    prepareLoud (floatDsp);
    prepareLoud (doubleDsp);
    dryDsp.prepare (rate, blockSize, 2, 2);

    auto floats = input;
    auto dry = input;
    juce::AudioBuffer<double> doubles (2, input.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            doubles.setSample (ch, i, (double) input.getSample (ch, i));

    processInBlocks (floatDsp, floats);
    processInBlocks (doubleDsp, doubles);
    processInBlocks (dryDsp, dry);

    int subnormalOutputs = 0;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            ASSERT_EQ (floats.getSample (ch, i), (float) doubles.getSample (ch, i)) << "channel " << ch << " sample " << i;
            ASSERT_EQ (dry.getSample (ch, i), input.getSample (ch, i)) << "Mix 0, channel " << ch << " sample " << i;
            subnormalOutputs += std::fpclassify (floats.getSample (ch, i)) == FP_SUBNORMAL ? 1 : 0;
        }

    EXPECT_GT (subnormalOutputs, (input.getNumSamples() - tinyHitStart()) / 2) << "the tiny hit comes out as subnormal floats";
}

/** Subnormal doubles are read as zero: the output changes by less than the smallest normal double. */
TEST (QuilletDspSubnormals, SubnormalDoublesChangeTheOutputOnlyBelowTheSmallestNormalNumber)
{
    const auto owner = test::makeQuillet();

    for (const auto tinyScale : { 1.0e-309, 1.0e-300 })
    {
        SCOPED_TRACE (tinyScale);
        const auto input = hitThenTinyHit (tinyScale);

        QuilletDsp dsp { *owner }, dry { *owner };
        prepareLoud (dsp);
        dry.prepare (rate, blockSize, 2, 2);

        auto output = input, dryOutput = input;
        processInBlocks (dsp, output);
        processInBlocks (dry, dryOutput);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = tinyHitStart(); i < input.getNumSamples(); ++i)
            {
                const auto x = input.getSample (ch, i);
                ASSERT_LT (std::abs (output.getSample (ch, i)), 1e-290) << "sample " << i;

                if (std::fpclassify (x) == FP_SUBNORMAL)
                    ASSERT_LT (std::abs (dryOutput.getSample (ch, i) - x), std::numeric_limits<double>::min());
                else
                    ASSERT_EQ (dryOutput.getSample (ch, i), x) << "Mix 0 passes normal numbers exactly";
            }
    }
}

/** The flushing mode belongs to the block: the host's thread gets its control register back as it was. */
TEST (QuilletDspSubnormals, TheHostsFloatingPointModeIsLeftAsItWas)
{
    const auto owner = test::makeQuillet();
    QuilletDsp dsp { *owner };
    prepareLoud (dsp);

    auto floats = hitThenTinyHit (1.0e-39f);
    auto doubles = hitThenTinyHit (1.0e-309);
    const auto original = _mm_getcsr();

    constexpr unsigned int defaultMode = 0x1f80;      // every exception masked, round to nearest
    constexpr unsigned int flushingMode = 0x9fc0;     // the same with flush-to-zero and denormals-are-zero
    constexpr unsigned int raisedFlags = 0x1fa1;      // the default with the inexact and invalid flags raised

    for (const auto mode : { defaultMode, flushingMode, raisedFlags })
    {
        _mm_setcsr (mode);
        processInBlocks (dsp, floats);
        const auto afterFloats = _mm_getcsr();
        processInBlocks (dsp, doubles);
        const auto afterDoubles = _mm_getcsr();
        _mm_setcsr (original);

        EXPECT_EQ (afterFloats, mode) << std::hex << mode;
        EXPECT_EQ (afterDoubles, mode) << std::hex << mode;
    }
}

} // namespace
