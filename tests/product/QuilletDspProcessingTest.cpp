/*
 * Runs a QuilletDsp directly on channel arrays and checks both its output and its internal state:
 * targets, smoothed values, phase, envelopes and meter level. Two rules shape the setup: preparing
 * with changed settings resets the controls, while preparing again with the same settings keeps
 * them and puts the smoothed values at their targets. Tests that need steady controls therefore
 * set them between two equal preparations; tests of the glide process something first and set a
 * control afterwards. Several tests run a second instance on the same input and demand bit-exact
 * agreement.
 */
#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace TMB;
using S = QuilletDsp::Smoothed;

constexpr double rate = 48000.0;
// The size announced to `prepare`. Many tests hand over longer signals in a single call, such as
// 2000 samples.
constexpr int blockSize = 256;

/** Runs a QuilletDsp on plain channel arrays, as the processor does. */
class DspProcessing : public testing::Test
{
protected:
    // Prepares once and leaves the controls at their defaults, with the Mix at zero.
    void prepareChannels (int numChannels, double sampleRate = rate)
    {
        dsp.prepare (sampleRate, blockSize, numChannels, numChannels);
    }

    /** Controls that make every layer audible, then a preparation that keeps them without a glide. */
    static void setLoudControls (QuilletDsp& d, int numChannels)
    {
        // Comes before the setters because it may reset the controls, for example when `d` was
        // last prepared with another block size. The call at the end repeats its arguments exactly
        // so that it does not.
        d.prepare (rate, blockSize, numChannels, numChannels);
        d.setParameter (Tune, 0.4f);
        d.setParameter (Attack, 0.8f);
        d.setParameter (Sustain, 0.7f);
        d.setParameter (Mix, 1.0f);
        d.setParameter (Filter, 1.0f);
        d.prepare (rate, blockSize, numChannels, numChannels);
    }

    void setLoudControls (int numChannels = 2) { setLoudControls (dsp, numChannels); }

    /** Processes `signal` (channels of equal length) in place with the given sample type. */
    template <typename Sample>
    void process (std::vector<std::vector<Sample>>& signal)
    {
        // Passes the whole signal as one block, with its length taken from the first channel;
        // `signal` must hold at least one channel.
        std::vector<Sample*> channels;
        for (auto& channel : signal)
            channels.push_back (channel.data());

        dsp.process ((int) signal.front().size(), channels.data(), channels.data());
    }

    static std::vector<std::vector<double>> drum (int numChannels, int numSamples)
    {
        juce::AudioBuffer<double> buffer (numChannels, numSamples);
        test::fillDrumSignal (buffer, rate);

        std::vector<std::vector<double>> signal ((size_t) numChannels);
        for (int ch = 0; ch < numChannels; ++ch)
            signal[(size_t) ch].assign (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + numSamples);
        return signal;
    }

    // Declared before `dsp`, which is constructed from it; members are destroyed in reverse order,
    // so the processor also outlives the enhancer.
    std::unique_ptr<QuilletProcessor> owner = test::makeQuillet();
    QuilletDsp dsp { *owner };
};

TEST_F (DspProcessing, WithTheMixAtZeroTheOutputIsTheInput)
{
    prepareChannels (2);
    // Attack and Sustain at full make the layers strong, so any leak past a Mix of zero would
    // break the exact comparison.
    dsp.setParameter (Attack, 1.0f);
    dsp.setParameter (Sustain, 1.0f);
    dsp.prepare (rate, blockSize, 2, 2);

    const auto input = drum (2, 2000);
    auto output = input;
    process (output);

    EXPECT_EQ (output, input);
}

TEST_F (DspProcessing, ProcessesStereoChannelsWithIndependentState)
{
    setLoudControls();

    auto stereo = drum (2, 4000);
    std::fill (stereo[1].begin(), stereo[1].end(), 0.0);
    // Copied before processing, so the mono run gets the same input as the first stereo channel.
    auto mono = std::vector<std::vector<double>> { stereo[0] };
    process (stereo);

    EXPECT_TRUE (std::all_of (stereo[1].begin(), stereo[1].end(), [] (double v) { return v == 0.0; }))
        << "a silent channel stays silent beside a loud one";

    QuilletDsp monoDsp { *owner };
    setLoudControls (monoDsp, 1);

    double* monoChannel[] { mono[0].data() };
    monoDsp.process ((int) mono[0].size(), monoChannel, monoChannel);

    EXPECT_EQ (mono[0], stereo[0]) << "a mono layout runs the same channel algorithm";
    // Shows that the enhancer changed the signal; otherwise the two runs could agree just by
    // passing it through.
    EXPECT_NE (stereo[0], drum (1, 4000)[0]);
}

TEST_F (DspProcessing, FloatBlocksRunTheDoubleAlgorithm)
{
    const auto input = drum (2, 3000);
    std::vector<std::vector<float>> floats (2);
    std::vector<std::vector<double>> widened (2);

    for (size_t ch = 0; ch < 2; ++ch)
        for (const auto v : input[ch])
        {
            floats[ch].push_back ((float) v);
            // Goes through float on purpose: both instances must start from the same rounded
            // values, or the input rounding alone would make the outputs differ.
            widened[ch].push_back ((double) (float) v);
        }

    QuilletDsp other { *owner };
    for (auto* d : { &dsp, &other })
    {
        d->prepare (rate, blockSize, 2, 2);
        d->setParameter (Tune, 0.6f);
        d->setParameter (Attack, 0.5f);
        d->setParameter (Sustain, 0.3f);
        d->setParameter (Mix, 0.3f);
        d->prepare (rate, blockSize, 2, 2);
    }

    process (floats);
    std::vector<double*> channels { widened[0].data(), widened[1].data() };
    other.process (3000, channels.data(), channels.data());

    // The double result is rounded once, at the end. Any intermediate rounding to float in the
    // other run would show up as a difference.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < floats[ch].size(); ++i)
            ASSERT_EQ (floats[ch][i], (float) widened[ch][i]) << "channel " << ch << " sample " << i;
}

TEST_F (DspProcessing, SeparateOutputArraysGiveTheSameResultAsInPlace)
{
    setLoudControls();
    QuilletDsp other { *owner };
    setLoudControls (other, 2);

    const auto input = drum (2, 1000);
    auto inPlace = input;
    process (inPlace);

    std::vector<std::vector<double>> separate (2, std::vector<double> (1000));
    // The inputs are read from the const original and the outputs go to other memory, so writing a
    // sample cannot alter input still to be read.
    const double* ins[] { input[0].data(), input[1].data() };
    double* outs[] { separate[0].data(), separate[1].data() };
    other.process (1000, ins, outs);

    EXPECT_EQ (separate, inPlace);
}

TEST_F (DspProcessing, SplittingABlockDoesNotChangeTheOutput)
{
    setLoudControls();
    QuilletDsp other { *owner };
    setLoudControls (other, 2);

    auto whole = drum (2, 1200);
    auto pieces = whole;

    process (whole);
    // Pieces of 7 do not divide 1200: there are 171 full ones and a last one of 3 samples. State
    // lost or advanced twice at any of these borders would break the equality.
    for (int start = 0; start < 1200; start += 7)
    {
        const auto n = std::min (7, 1200 - start);
        double* channels[] { pieces[0].data() + start, pieces[1].data() + start };
        other.process (n, channels, channels);
    }

    EXPECT_EQ (pieces, whole);
}

TEST_F (DspProcessing, SameSettingsKeepTheControlsAndClearTheRunningState)
{
    setLoudControls();
    auto signal = drum (2, 2000);
    process (signal);

    // The state has to be nonzero first, or the zeros expected below would prove nothing.
    ASSERT_NE (dsp.phase[0], 0.0);
    ASSERT_NE (dsp.filterState[1][0], 0.0);
    ASSERT_GT (dsp.meterLevel.load(), 0.0);

    const auto attackTarget = dsp.targetValues[S::attackGain];
    dsp.prepare (rate, blockSize, 2, 2);

    EXPECT_EQ (dsp.targetValues[S::attackGain], attackTarget);
    EXPECT_EQ (dsp.smoothedValues[S::attackGain], attackTarget) << "no glide after a preparation";
    EXPECT_EQ (dsp.attack, 0.8f);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (dsp.phase[ch], 0.0);
        EXPECT_EQ (dsp.filterState[ch][0], 0.0);
        EXPECT_EQ (dsp.filterState[ch][1], 0.0);
        EXPECT_EQ (dsp.transientEnvelope[ch], 0.0);
        EXPECT_EQ (dsp.transientLevel[ch], 0.0);
        EXPECT_EQ (dsp.oscillatorOut[ch], 0.0);
        EXPECT_EQ (dsp.oscEnvelope[ch], 0.0);
        EXPECT_EQ (dsp.inputEnvelope[ch], 0.0);
    }

    EXPECT_EQ (dsp.meterLevel.load(), 0.0);
}

TEST_F (DspProcessing, AnyOtherSettingResetsTheControls)
{
    struct Change { double rate; int block, channels; };
    // Each entry changes one setting and keeps the other two. The first rate is the closest double
    // below 48000, so even the smallest difference must count as a change.
    const Change changes[] {
        { std::nextafter (rate, 0.0), blockSize, 2 }, { rate, blockSize / 2, 2 }, { rate, blockSize, 1 },
    };

    for (const auto& change : changes)
    {
        // Brings back the loud controls under the original settings, so each change starts from
        // the same point.
        setLoudControls();
        dsp.prepare (change.rate, change.block, change.channels, change.channels);

        EXPECT_EQ (dsp.attack, 0.0f);
        EXPECT_EQ (dsp.targetValues[S::attackGain], 0.0);
        EXPECT_EQ (dsp.smoothedValues[S::wetMix], 0.0);
        EXPECT_EQ (dsp.filterMode, 3.0f);
        EXPECT_EQ (dsp.sampleRate, change.rate);
        EXPECT_EQ (dsp.maxBlockSize, change.block);
        EXPECT_EQ (dsp.numInputChannels, change.channels);
    }
}

TEST_F (DspProcessing, ControlsGlideWithTheSmoothingTimeConstant)
{
    prepareChannels (2);
    std::vector<std::vector<double>> silence (2, std::vector<double> (2400, 0.0));
    // A control set before the first block after a reset applies at once. Processing silence first
    // makes the change below glide.
    process (silence);

    dsp.setParameter (Mix, 1.0f);
    process (silence);

    // Each sample moves the value by a fixed fraction c of its remaining distance, so after n
    // samples a glide from 0 to 1 has 1 - (1 - c)^n behind it. Here n = 2400 is 50 ms at 48 kHz,
    // which gives about 0.632.
    const auto expected = 1.0 - std::pow (1.0 - dsp.smoothingCoefficient, 2400.0);
    EXPECT_NEAR (dsp.smoothedValues[S::wetMix], expected, 1e-12);
    EXPECT_NEAR (dsp.smoothedValues[S::wetMix], 1.0 - std::exp (-1.0), 1e-4) << "one time constant is 50 ms";
}

TEST_F (DspProcessing, PowerOffGlidesToTheDryInput)
{
    setLoudControls (1);
    // One sample is enough to use up the first block after the preparation; without it Power would
    // jump instead of gliding.
    std::vector<std::vector<double>> first { std::vector<double> (1, 0.0) };
    process (first);
    dsp.setParameter (Power, 0.0f);

    auto signal = drum (1, 48000);
    const auto input = signal;
    process (signal);

    // Sample 100 is about 2 ms in, where the power value is still near exp(-100 / 2400) = 0.96.
    EXPECT_NE (signal[0][100], input[0][100]) << "still mostly wet at first";
    EXPECT_NEAR (dsp.smoothedValues[S::power], std::pow (1.0 - dsp.smoothingCoefficient, 48000.0), 1e-14);

    double largestDifference = 0.0;
    // Looks at the last 1000 samples, which begin 47000 / 2400 = 19.6 time constants after the
    // switch.
    for (size_t i = 47000; i < 48000; ++i)
        largestDifference = std::max (largestDifference, std::abs (signal[0][i] - input[0][i]));
    EXPECT_LT (largestDifference, 1e-6) << "dry after twenty time constants";

    EXPECT_GT (dsp.meterLevel.load(), 0.0) << "the meter still follows the output";
    // With Power off the reading is exactly zero although the level behind it is not, so both are
    // checked.
    EXPECT_EQ (dsp.getMeter (0), 0.0);
}

TEST_F (DspProcessing, ValuesHandedOverAfterAResetApplyFromTheFirstSample)
{
    // A host that prepares with new settings gets every value handed over
    // again before the next block; that block must not glide from the
    // defaults, or a bounce with Power off would start processed.
    setLoudControls();
    // Twice the block size is a different setting, so this resets the controls; the return to
    // `blockSize` further down resets them again.
    dsp.prepare (rate, blockSize * 2, 2, 2);

    dsp.setParameter (Power, 0.0f);
    const auto input = drum (2, 256);
    auto output = input;
    process (output);
    EXPECT_EQ (output, input);

    dsp.prepare (rate, blockSize, 2, 2);
    dsp.setParameter (Mix, 0.5f);
    process (output);
    // The smoothing step written out for a value already at its target: the difference is zero, so
    // the result is exactly 0.5.
    EXPECT_EQ (dsp.smoothedValues[S::wetMix], 0.5 + (0.5 - 0.5) * dsp.smoothingCoefficient);
}

TEST_F (DspProcessing, TheOscillatorWrapsOnceAndInterpolatesAcrossTheEnd)
{
    prepareChannels (1);
    // Value and target are set together so that the rate stays at 0.2 instead of gliding away. All
    // of this follows the preparation, which clears the running state.
    dsp.smoothedValues[S::oscillatorRate] = dsp.targetValues[S::oscillatorRate] = 0.2;
    dsp.phase[0] = 1384.9;
    dsp.oscillatorOut[0] = 0.25;

    std::vector<std::vector<double>> sample { { 0.0 } };
    process (sample);

    // Written as a subtraction because 1384.9 is not exact in binary: the result differs slightly
    // from the literal 0.9, and the comparison below is exact.
    const auto d = 1384.9 - 1384.0;
    // Entry 1384 is the last one, so its neighbour is entry 0. The previous output, 0.25, enters
    // the formula too; with d = 0.9 the factor is 1.8 / 1.9, about 0.947. Afterwards the phase is
    // 1384.9 + 0.2 - 1385 = 0.1.
    const auto expected = QuilletDsp::waveTable[1384]
                        + (2.0 * d / (d + 1.0)) * (QuilletDsp::waveTable[0] - 0.25);
    EXPECT_EQ (dsp.oscillatorOut[0], expected);
    EXPECT_NEAR (dsp.phase[0], 0.1, 1e-9);
}

TEST_F (DspProcessing, AFadingHitLeavesSilenceWhileTheOscillatorRuns)
{
    setLoudControls (1);

    auto signal = drum (1, 12000);
    std::fill (signal[0].begin() + 2000, signal[0].end(), 0.0);
    process (signal);

    // The comparator orders by magnitude, so a negative peak counts as well. This confirms an
    // audible hit before the tail is judged.
    EXPECT_GT (std::abs (*std::max_element (signal[0].begin(), signal[0].begin() + 2000,
                                            [] (double a, double b) { return std::abs (a) < std::abs (b); })), 0.1);
    EXPECT_LT (std::abs (signal[0].back()), 1e-6);
    EXPECT_NE (dsp.phase[0], 0.0) << "the oscillator keeps running";
}

TEST_F (DspProcessing, WithoutChannelsOnlyTheSmoothingAndTheMeterAdvance)
{
    prepareChannels (2);
    auto signal = drum (2, 500);
    process (signal);
    const auto level = dsp.meterLevel.load();
    ASSERT_GT (level, 0.0);

    // Zero input channels is a new setting and causes a reset, so the level saved above is put
    // back by hand.
    dsp.prepare (rate, blockSize, 0, 2);
    dsp.meterLevel = level;
    dsp.setParameter (Mix, 1.0f);

    double untouched[] { 0.5, 0.5, 0.5 };
    double* channels[] { untouched };
    dsp.process (3, channels, channels);

    EXPECT_EQ (untouched[2], 0.5);
    // The decay applies once per sample even without channels, hence the third power for three
    // samples.
    EXPECT_DOUBLE_EQ (dsp.meterLevel.load(), level * std::pow (dsp.meterDecay, 3.0));
    EXPECT_GT (dsp.smoothedValues[S::wetMix], 0.0);
}

TEST_F (DspProcessing, TheMeterHoldsTheLouderChannelAndDecays)
{
    prepareChannels (2);
    std::vector<std::vector<double>> signal { { 0.25, 0.0 }, { -0.5, 0.0 } };
    process (signal);

    // The first sample lifts the level to the larger magnitude, 0.5 from the second channel; the
    // silent second sample then decays it once.
    EXPECT_DOUBLE_EQ (dsp.meterLevel.load(), 0.5 * dsp.meterDecay);
}

struct MeterCase
{
    double level;
    double reading;
    double tolerance;
};

// The reading is (20 * log10 (level) + 60) / 60: a level of 0.1 is -20 dB and reads 40 / 60.
// Silence stays finite: -4.2179 corresponds to about -313 dB. Levels above 1 read above 1, without
// a clamp.
const MeterCase meterCases[] {
    { 1.0, 1.0, 0.0 },
    { 0.1, 2.0 / 3.0, 1e-6 },
    { 0.001, 0.0, 1e-6 },
    { 0.0, -4.2179, 1e-4 },
    { 2.0, 1.1003433, 1e-6 },
};

TEST_F (DspProcessing, TheMeterReadsSixtyDecibelsOnZeroToOne)
{
    prepareChannels (2);

    for (const auto& c : meterCases)
    {
        dsp.meterLevel = c.level;
        EXPECT_NEAR (dsp.getMeter (0), c.reading, c.tolerance) << "level " << c.level;
        EXPECT_EQ (dsp.getMeter (0), (double) (float) dsp.getMeter (0)) << "a single-precision reading";
    }

    // A level of 1 reads 1.0 at index 0, so the zeros here come from the index and not from
    // silence.
    dsp.meterLevel = 1.0;
    EXPECT_EQ (dsp.getMeter (1), 0.0);
    EXPECT_EQ (dsp.getMeter (-1), 0.0);
}

TEST_F (DspProcessing, TheMeterTakesItsLogarithmInSinglePrecision)
{
    // The level is rounded to float, its logarithm taken and scaled in float,
    // and only the last step is done in double. The same reading worked out
    // in double precision differs in the last bits for most levels.
    const auto singlePrecision = [] (double level)
    {
        // The cast selects the float overload of `std::log10`, and `20.0f` keeps the product in
        // float.
        const auto decibels = std::log10 ((float) level) * 20.0f;
        return (double) (float) (((double) decibels + 60.0) / 60.0);
    };

    const auto doublePrecision = [] (double level)
    {
        return (double) (float) ((std::log10 ((double) (float) level) * 20.0 + 60.0) / 60.0);
    };

    prepareChannels (2);
    int readingsThatDoubleWouldChange = 0;

    // Steps by a constant ratio through about 1290 levels. It starts above zero because the
    // lambdas would give minus infinity there, unlike the meter.
    for (double level = 1e-7; level < 4.0; level *= 1.0137)
    {
        dsp.meterLevel = level;
        ASSERT_EQ (dsp.getMeter (0), singlePrecision (level)) << "level " << level;
        readingsThatDoubleWouldChange += doublePrecision (level) != singlePrecision (level) ? 1 : 0;
    }

    // Without this count the equality above could hold for either way of computing and would not
    // pin down the precision.
    EXPECT_GT (readingsThatDoubleWouldChange, 100) << "the levels tell the two precisions apart";
}

TEST_F (DspProcessing, AFreshSignalProcessorReadsTheBottomOfTheMeter)
{
    // No preparation has run here, so the level is the one set at construction.
    EXPECT_EQ (dsp.meterLevel.load(), 0.0);
    EXPECT_LT (dsp.getMeter (0), 0.0);
}

} // namespace
