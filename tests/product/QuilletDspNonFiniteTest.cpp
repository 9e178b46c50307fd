/*
 * Feeds NaN, infinities and extreme finite values to a QuilletDsp and checks that a bad value
 * harms nothing beyond its own sample and channel state. The recovery check compares one disturbed
 * instance with two references: one that got the clean signal, for the other channel, and one that
 * starts at the sample after the bad value, for the hit channel. These comparisons are exact, so
 * all three instances are prepared twice with the same controls and start without a glide. The
 * last test drives large finite input through the control extremes in float and in double.
 */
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
constexpr int blockSize = 512;
constexpr int numChannels = 2;

/** The sample of the first block where the bad value arrives. */
constexpr int badPosition = 200;

/** The channel that receives it; the other must not notice. */
constexpr int badChannel = 1;

using Controls = std::array<float, numQuilletParameters>;

//                             Power Tune    Filter FiltByp Attack  AttMute Sustain SusMute Mix     DryMute
constexpr Controls snare       { 1.0f, 0.604f, 3.0f,  0.0f,   0.512f, 0.0f,   0.308f, 0.0f,   0.307f, 0.0f };
constexpr Controls loudWet     { 1.0f, 1.0f,   1.0f,  0.0f,   1.0f,   0.0f,   1.0f,   0.0f,   1.0f,   1.0f };
// With Power at zero, as with the Mix at zero below, the input passes to the output unprocessed,
// so a bad sample would come straight through unless it is replaced on that path too.
constexpr Controls powerOff    { 0.0f, 0.0f,   0.0f,  0.0f,   0.5f,   0.0f,   0.5f,   0.0f,   0.5f,   0.0f };
constexpr Controls mixAtZero   { 1.0f, 0.5f,   2.0f,  1.0f,   0.9f,   0.0f,   0.9f,   0.0f,   0.0f,   0.0f };

constexpr std::pair<const char*, Controls> controlCases[] {
    { "snare", snare }, { "loud and wet", loudWet }, { "power off", powerOff }, { "mix at zero", mixAtZero },
};

template <typename Sample>
struct BadValue
{
    const char* name;
    Sample value;
};

template <typename Sample>
std::vector<BadValue<Sample>> badValues()
{
    using Limits = std::numeric_limits<Sample>;
    // Infinity is negated to get the third value, so the two infinities differ in sign alone.
    return { { "NaN", Limits::quiet_NaN() }, { "+inf", Limits::infinity() }, { "-inf", -Limits::infinity() } };
}

/**
    A stereo enhancer whose controls are settled: the second preparation with
    unchanged settings keeps them and starts the smoothing at its targets, so a
    fresh channel gives exactly the output of a freshly prepared one.
*/
class DspNonFinite : public testing::Test
{
protected:
    static void prepareWith (QuilletDsp& dsp, const Controls& controls)
    {
        // Must come before the setters: preparing with settings the instance does not hold yet
        // resets the controls, and values set earlier would be lost.
        dsp.prepare (rate, blockSize, numChannels, numChannels);

        for (int i = 0; i < numQuilletParameters; ++i)
            dsp.setParameter (i, controls[(size_t) i]);

        // The arguments must match the first call exactly, or this call would reset the controls
        // just set.
        dsp.prepare (rate, blockSize, numChannels, numChannels);
    }

    // `firstSample` shifts the start within the drum signal, so a second buffer can continue the
    // first or repeat its tail.
    template <typename Sample>
    static juce::AudioBuffer<Sample> drum (int numSamples, int firstSample = 0)
    {
        juce::AudioBuffer<Sample> buffer (numChannels, numSamples);
        test::fillDrumSignal (buffer, rate, firstSample);
        return buffer;
    }

    // Runs in place: the read and write pointers belong to the same buffer, so the input is gone
    // afterwards.
    template <typename Sample>
    static void process (QuilletDsp& dsp, juce::AudioBuffer<Sample>& buffer)
    {
        dsp.process (buffer.getNumSamples(), buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers());
    }

    // The ASSERT leaves just this helper at the first bad sample, which keeps one broken block
    // from reporting up to 2 * 512 failures; the caller goes on with its next check.
    template <typename Sample>
    static void expectAllFinite (const juce::AudioBuffer<Sample>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "channel " << ch << ", sample " << i;
    }

    template <typename Sample>
    void checkRecovery()
    {
        for (const auto& [controlsName, controls] : controlCases)
        {
            for (const auto& bad : badValues<Sample>())
            {
                SCOPED_TRACE (std::string (controlsName) + ", " + bad.name);

                QuilletDsp dsp { *owner };
                prepareWith (dsp, controls);

                auto input = drum<Sample> (blockSize);
                input.setSample (badChannel, badPosition, bad.value);
                auto output = input;
                process (dsp, output);

                // Continues the drum at sample 512, right where the first block ended, to show
                // that no bad value lingers in the state carried into the next block.
                auto later = drum<Sample> (blockSize, blockSize);
                process (dsp, later);

                expectAllFinite (output);
                expectAllFinite (later);
                EXPECT_TRUE (std::isfinite (dsp.getMeter (0)));
                // Being finite is not enough here: the bad sample itself must come out as exactly
                // zero.
                EXPECT_EQ (output.getSample (badChannel, badPosition), Sample());

                // The untouched channel runs on exactly as without the bad value.
                QuilletDsp clean { *owner };
                prepareWith (clean, controls);
                auto cleanOutput = drum<Sample> (blockSize);
                process (clean, cleanOutput);

                // `1 - badChannel` is channel 0. The comparison covers the whole block, before and
                // after the bad value.
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (output.getSample (1 - badChannel, i), cleanOutput.getSample (1 - badChannel, i)) << i;

                // The hit channel goes on as if freshly prepared right after the bad value.
                QuilletDsp fresh { *owner };
                prepareWith (fresh, controls);
                // The samples left after the bad one: 512 - 200 - 1 = 311. The fresh instance gets
                // drum samples 201 to 511 as its samples 0 to 310, so `output` at 201 + i pairs
                // with `freshOutput` at i.
                const auto rest = blockSize - badPosition - 1;
                auto freshOutput = drum<Sample> (rest, badPosition + 1);
                process (fresh, freshOutput);

                for (int i = 0; i < rest; ++i)
                    ASSERT_EQ (output.getSample (badChannel, badPosition + 1 + i), freshOutput.getSample (badChannel, i)) << i;
            }
        }
    }

    // Each test's QuilletDsp is built on this processor, which the fixture keeps alive until the
    // test body has ended.
    std::unique_ptr<QuilletProcessor> owner = test::makeQuillet();
};

TEST_F (DspNonFinite, ABadSampleRestartsOnlyItsChannelAndIsSilenced)
{
    checkRecovery<float>();
    checkRecovery<double>();
}

TEST_F (DspNonFinite, ABlockOfBadValuesIsSilentAndTheNextBlockIsFinite)
{
    for (const auto& bad : badValues<float>())
    {
        SCOPED_TRACE (bad.name);

        QuilletDsp dsp { *owner };
        prepareWith (dsp, loudWet);

        juce::AudioBuffer<float> block (numChannels, blockSize);

        // Both channels get the bad value at all 512 positions, so no finite sample is left to
        // restart from within the block.
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), bad.value, blockSize);

        process (dsp, block);
        EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);

        auto next = drum<float> (blockSize);
        process (dsp, next);
        expectAllFinite (next);
        // Rules out a trivial pass: an enhancer that stayed silent after the bad block would also
        // give finite output.
        EXPECT_GT (next.getMagnitude (0, blockSize), 0.0f);
    }
}

/** Finite input stays finite at the corners of every control, up to the largest values of the sample type. */
template <typename Sample>
void checkCornersStayFinite (BaseProcessor& owner)
{
    const Sample largest = std::numeric_limits<Sample>::max();
    // The last peak is the largest finite value, where adding two samples or applying a gain above
    // one in the sample type would already overflow to infinity.
    const std::array<Sample, 4> peaks { Sample (1), Sample (1.0e6), largest / 4, largest };

    for (const auto filter : { 0.0f, 1.0f, 2.0f, 3.0f })
    {
        for (const auto extreme : { 0.0f, 1.0f })
        {
            for (const auto peak : peaks)
            {
                SCOPED_TRACE (testing::Message() << "filter " << filter << ", controls at " << extreme << ", peak " << peak);

                QuilletDsp dsp { owner };
                dsp.prepare (rate, blockSize, numChannels, numChannels);

                // Filter is left out because it has four positions and its own loop; the other
                // controls go to 0 or 1 together.
                for (const auto index : { Power, Tune, FilterByp, Attack, AttackMute, Sustain, SustainMute, Mix, DryMute })
                    dsp.setParameter (index, extreme);

                // Overrides the extreme set above: with Power at 0 the input would just pass
                // through and the run would prove little.
                dsp.setParameter (Power, 1.0f);
                dsp.setParameter (Filter, filter);

                // Alternating full-scale steps drive the envelopes, the transient
                // detector and the filter as hard as any signal can.
                juce::AudioBuffer<Sample> block (numChannels, blockSize);

                for (int b = 0; b < 8; ++b)
                {
                    // Refilled for each block, since processing overwrites it. Samples 0 to 6 are
                    // at +peak, 7 to 13 at -peak, and so on; sample 511 is at -peak (511 / 7 = 73,
                    // odd), so the next block starts with another full step.
                    for (int ch = 0; ch < numChannels; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            block.setSample (ch, i, ((i / 7) % 2 == 0 ? peak : -peak));

                    dsp.process (blockSize, block.getArrayOfReadPointers(), block.getArrayOfWritePointers());

                    for (int ch = 0; ch < numChannels; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            ASSERT_TRUE (std::isfinite (block.getSample (ch, i))) << "block " << b << ", sample " << i;
                }
            }
        }
    }
}

TEST_F (DspNonFinite, FiniteInputGivesFiniteOutputAtEveryControlCorner)
{
    checkCornersStayFinite<float> (*owner);
    checkCornersStayFinite<double> (*owner);
}

} // namespace
