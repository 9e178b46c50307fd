#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

} // namespace
