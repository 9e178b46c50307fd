#include "../../benchmarks/StraightforwardEnhancer.h"
#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace TMB;

constexpr double rate = 48000.0;
constexpr double relativeTolerance = 1e-12;

/**
    Where the output crosses zero or the cross-fades cancel, a sample is
    compared relative to the level of the input and the output in the 10 ms
    around it.
*/
constexpr int levelWindow = 480;

/** Below about -540 dB the enhancer flushes decaying values to zero; such residues are not compared. */
constexpr double absoluteTolerance = 1e-27;

using Controls = std::array<float, numQuilletParameters>;

//                             Power Tune    Filter FiltByp Attack  AttMute Sustain SusMute Mix     DryMute
constexpr Controls snare       { 1.0f, 0.604f, 3.0f,  0.0f,   0.512f, 0.0f,   0.308f, 0.0f,   0.307f, 0.0f };
constexpr Controls loud        { 1.0f, 0.4f,   1.0f,  0.0f,   0.8f,   0.0f,   0.7f,   0.0f,   1.0f,   0.0f };
constexpr Controls highPassDry { 1.0f, 1.0f,   2.0f,  0.0f,   1.0f,   0.0f,   1.0f,   0.0f,   0.5f,   1.0f };
constexpr Controls bypassedOff { 0.0f, 0.0f,   0.0f,  1.0f,   0.3f,   1.0f,   0.2f,   0.0f,   0.9f,   0.0f };

struct EquivalenceCase
{
    const char* name;
    int numChannels;
    int blockSize;
    Controls controls;
    Controls laterControls;
    bool withBadValues = false;
};

const EquivalenceCase equivalenceCases[] {
    { "stereo snare, 512",            2, 512,  snare,       loud },
    { "mono snare, 64",               1, 64,   snare,       highPassDry },
    { "stereo loud, 4096",            2, 4096, loud,        bypassedOff },
    { "stereo, odd blocks",           2, 7,    highPassDry, snare },
    { "mono, power off to on, 32",    1, 32,   bypassedOff, loud },
    { "three channels, 512",          3, 512,  loud,        snare },
    { "stereo, NaN and infinity",     2, 512,  snare,       loud,        true },
};

void apply (QuilletDsp& dsp, const Controls& controls)
{
    for (int i = 0; i < numQuilletParameters; ++i)
        dsp.setParameter (i, controls[(size_t) i]);
}

/**
    Drum hits, then a gap of silence, then the hits 120 dB down, per channel;
    with bad values, a NaN in the first channel and an infinity in the last,
    in the hits.
*/
std::vector<std::vector<double>> testSignal (int numChannels, int numSamples, bool withBadValues)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);
    test::fillDrumSignal (buffer, rate);

    std::vector<std::vector<double>> signal ((size_t) numChannels);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& channel = signal[(size_t) ch];
        channel.assign (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + numSamples);

        for (int i = numSamples / 2; i < numSamples * 3 / 4; ++i)
            channel[(size_t) i] = 0.0;

        for (int i = numSamples * 3 / 4; i < numSamples; ++i)
            channel[(size_t) i] *= 1e-6;
    }

    if (withBadValues)
    {
        signal.front()[(size_t) numSamples / 10] = std::numeric_limits<double>::quiet_NaN();
        signal.back()[(size_t) numSamples / 3 + 17] = std::numeric_limits<double>::infinity();
    }

    return signal;
}

bool closeTo (double value, double reference, double level = 0.0)
{
    return std::abs (value - reference) <= relativeTolerance * std::max (std::abs (reference), level) + absoluteTolerance;
}

/** The largest finite magnitude in the windows of `levelWindow` samples at and beside each sample's own. */
std::vector<double> localLevels (const std::vector<double>& signal)
{
    const auto numWindows = (signal.size() + levelWindow - 1) / levelWindow;
    std::vector<double> windowPeaks (numWindows + 2, 0.0);

    for (size_t i = 0; i < signal.size(); ++i)
        if (std::isfinite (signal[i]))
            windowPeaks[i / levelWindow + 1] = std::max (windowPeaks[i / levelWindow + 1], std::abs (signal[i]));

    std::vector<double> levels (signal.size());

    for (size_t i = 0; i < signal.size(); ++i)
    {
        const auto w = i / levelWindow + 1;
        levels[i] = std::max ({ windowPeaks[w - 1], windowPeaks[w], windowPeaks[w + 1] });
    }

    return levels;
}

/**
    The enhancer against the straightforward loop, from the same prepared
    state, through a change of every control halfway through the drum hits,
    a gap of silence and quiet hits: the output, the meter and the running
    state must stay within 1e-12 of it, relative to their level.
*/
TEST (QuilletDspEquivalence, StaysWithinOneInATrillionOfTheStraightforwardLoop)
{
    constexpr int numSamples = (int) rate * 3;

    for (const auto& c : equivalenceCases)
    {
        SCOPED_TRACE (c.name);

        const auto owner = test::makeQuillet();
        QuilletDsp dsp { *owner };
        dsp.prepare (rate, c.blockSize, c.numChannels, c.numChannels);
        apply (dsp, c.controls);
        dsp.prepare (rate, c.blockSize, c.numChannels, c.numChannels);

        StraightforwardEnhancer reference (dsp);

        const auto input = testSignal (c.numChannels, numSamples, c.withBadValues);
        auto signal = input;
        auto expected = input;
        const auto changeAt = numSamples / 4 / c.blockSize * c.blockSize;

        for (int start = 0; start < numSamples; start += c.blockSize)
        {
            if (start == changeAt)
            {
                apply (dsp, c.laterControls);

                for (int i = 0; i < StraightforwardEnhancer::numSmoothed; ++i)
                    reference.setTarget (i, dsp.targetValues[i]);
            }

            const auto n = std::min (c.blockSize, numSamples - start);
            std::vector<double*> channels, expectedChannels;

            for (int ch = 0; ch < c.numChannels; ++ch)
            {
                channels.push_back (signal[(size_t) ch].data() + start);
                expectedChannels.push_back (expected[(size_t) ch].data() + start);
            }

            dsp.process (n, channels.data(), channels.data());
            reference.process (n, expectedChannels.data(), expectedChannels.data());
        }

        int mismatches = 0;

        for (int ch = 0; ch < c.numChannels; ++ch)
        {
            auto levels = localLevels (expected[(size_t) ch]);
            const auto inputLevels = localLevels (input[(size_t) ch]);

            for (size_t i = 0; i < levels.size(); ++i)
                levels[i] = std::max (levels[i], inputLevels[i]);

            for (int i = 0; i < numSamples && mismatches < 5; ++i)
            {
                const auto value = signal[(size_t) ch][(size_t) i];
                const auto wanted = expected[(size_t) ch][(size_t) i];

                if (! closeTo (value, wanted, levels[(size_t) i]))
                {
                    ++mismatches;
                    ADD_FAILURE() << "channel " << ch << " sample " << i << ": " << value << " instead of " << wanted;
                }
            }
        }

        EXPECT_TRUE (closeTo (dsp.meterLevel.load(), reference.meterLevel));

        for (int ch = 0; ch < c.numChannels; ++ch)
        {
            EXPECT_TRUE (closeTo (dsp.phase[ch], reference.phase[ch]));
            EXPECT_TRUE (closeTo (dsp.oscEnvelope[ch], reference.oscEnvelope[ch]));
            EXPECT_TRUE (closeTo (dsp.inputEnvelope[ch], reference.inputEnvelope[ch]));
            EXPECT_TRUE (closeTo (dsp.transientEnvelope[ch], reference.transientEnvelope[ch]));
            EXPECT_TRUE (closeTo (dsp.filterState[ch][0], reference.filterState[ch][0]));
        }
    }
}

} // namespace
