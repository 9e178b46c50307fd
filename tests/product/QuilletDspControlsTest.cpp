/*
 * Checks how QuilletDsp turns parameter values into targets, without processing any audio. The
 * tests prepare the fixture's dsp at a sample rate, call setParameter and read targetValues and
 * the stored settings directly. Expected values come from tables, from formulas written out here,
 * or from a second QuilletDsp given the plain equivalent setting. Many comparisons are exact or
 * nearly so, which makes the order of operations in the formulas matter.
 */
#include "ProcessorHarness.h"
#include "QuilletDsp.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace TMB;
using S = QuilletDsp::Smoothed;

/** A signal processor of its own processor, prepared at `sampleRate`. */
class DspControls : public testing::Test
{
protected:
    // Prepares the same object on each call, so a reference from an earlier call sees the new rate
    // too.
    QuilletDsp& prepared (double sampleRate)
    {
        dsp.prepare (sampleRate, 512, 2, 2);
        return dsp;
    }

    // Declared before dsp, which is built on it and has to be destroyed first.
    std::unique_ptr<QuilletProcessor> owner = test::makeQuillet();
    QuilletDsp dsp { *owner };
};

// The coefficients are scaled so that a0 is 1, with a1 and a2 on the feedback side. The gain for a
// constant signal is (b0 + b1 + b2) / (1 + a1 + a2); in the first row both sums are 0.0156645,
// which gives 1.
struct FilterCase
{
    double sampleRate;
    int mode;
    double b0, b1, a1, b2, a2;
};

// Modes 0 to 2 are low-pass, band-pass and high-pass with the same poles, so a1 and a2 repeat at
// one rate. Mode 3 is a peak shape, where b1 equals a1; its gain at the centre is (b0 - b2) / (1 -
// a2), or 0.2748685 / 0.3460389 = 0.7943.
const FilterCase filterCases[] {
    { 48000.0, 0, 0.003916126661, 0.007832253321, -1.815341083, 0.003916126661, 0.8310055893 },
    { 48000.0, 1, 0.08449720533, 0.0, -1.815341083, -0.08449720533, 0.8310055893 },
    { 48000.0, 2, 0.911586668, -1.823173336, -1.815341083, 0.911586668, 0.8310055893 },
    { 48000.0, 3, 0.9644147845, -1.639811235, -1.639811235, 0.6895463175, 0.653961102 },
    { 44100.0, 0, 0.004603998475, 0.00920799695, -1.799096409, 0.004603998475, 0.8175124034 },
    { 44100.0, 3, 0.961867911, -1.612686853, -1.612686853, 0.6673268018, 0.6291947128 },
};

TEST_F (DspControls, DesignsTheFourFilterShapes)
{
    // The table is rounded, by up to 5e-10 in its larger entries.
    constexpr double tolerance = 1e-9;

    for (const auto& c : filterCases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, mode " << c.mode);
        auto& d = prepared (c.sampleRate);
        d.setParameter (Filter, (float) c.mode);

        EXPECT_NEAR (d.targetValues[S::b0], c.b0, tolerance);
        EXPECT_NEAR (d.targetValues[S::b1], c.b1, tolerance);
        EXPECT_NEAR (d.targetValues[S::a1], c.a1, tolerance);
        EXPECT_NEAR (d.targetValues[S::b2], c.b2, tolerance);
        EXPECT_NEAR (d.targetValues[S::a2], c.a2, tolerance);
    }
}

TEST_F (DspControls, ABypassedFilterIsAPlainGain)
{
    auto& d = prepared (48000.0);
    // One half already counts as bypassed, and the bypass has to last through the mode changes
    // below.
    d.setParameter (FilterByp, 0.5f);

    for (int mode = 0; mode < 4; ++mode)
    {
        d.setParameter (Filter, (float) mode);
        // Bypassed, mode 3 keeps the gain of its peak, about -2 dB, where the others pass the
        // signal unchanged.
        const auto gain = mode == 3 ? 0.7943282347242815 : 1.0;

        EXPECT_EQ (d.targetValues[S::b0], gain) << "mode " << mode;
        EXPECT_EQ (d.targetValues[S::b1], 0.0);
        EXPECT_EQ (d.targetValues[S::a1], 0.0);
        EXPECT_EQ (d.targetValues[S::b2], 0.0);
        EXPECT_EQ (d.targetValues[S::a2], 0.0);
    }
}

TEST_F (DspControls, FilterModesAreTruncatedAndLimited)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

    const std::pair<float, int> modes[] {
        { 3.9f, 3 }, { 7.0f, 3 }, { -1.0f, 0 }, { 1.99f, 1 }, { 2.0f, 2 }, { 0.999f, 0 }, { -0.5f, 0 },
        // Beyond the range of int, where a plain conversion is undefined.
        { 1e10f, 3 }, { inf, 3 }, { -1e10f, 0 }, { -inf, 0 },
        // Not a number: the default shape.
        { nan, 3 },
    };

    auto& d = prepared (48000.0);
    QuilletDsp reference { *owner };
    reference.prepare (48000.0, 512, 2, 2);

    for (const auto& [value, mode] : modes)
    {
        // Both start from mode 0, so a value that was ignored would show wherever another mode is
        // expected.
        d.setParameter (Filter, 0.0f);
        reference.setParameter (Filter, 0.0f);
        d.setParameter (Filter, value);
        reference.setParameter (Filter, (float) mode);

        // The value is stored as given, not truncated. NaN does not equal itself and needs the
        // second test.
        EXPECT_TRUE (d.filterMode == value || (std::isnan (d.filterMode) && std::isnan (value))) << "value " << value;
        for (int i = S::b0; i <= S::a2; ++i)
            EXPECT_EQ (d.targetValues[i], reference.targetValues[i]) << "value " << value;
    }
}

TEST_F (DspControls, SitsBelowNyquistAtVeryLowRates)
{
    auto& d = prepared (1000.0);
    // The corner is held at 0.995 of half the rate, which is 497.5 Hz here. a1 comes out near
    // +1.978, against about -1.815 at 48000 Hz.
    const auto w0 = 6.283185307179586 * (0.995 * 1000.0 * 0.5) / 1000.0;

    d.setParameter (Filter, 0.0f);
    const auto cs = std::cos (w0);
    const auto alpha = std::sin (w0) / (2.0 * 0.7071067811865475);
    EXPECT_DOUBLE_EQ (d.targetValues[S::a1], -2.0 * cs / (1.0 + alpha));
}

struct TuneCase
{
    float tune;
    double semitones;
};

// Tune times 97 is rounded, halves going up, and limited to 0 to 96: 0.5 gives 48.5 and so 49,
// 0.25 gives 24.25 and so 24, and 1.0 gives 97, which is limited to 96.
const TuneCase tuneCases[] {
    { 0.0f, 0.0 }, { 0.5f, 49.0 }, { 1.0f, 96.0 }, { 0.99f, 96.0 },
    { 0.25f, 24.0 }, { -0.5f, 0.0 }, { 2.0f, 96.0 }, { 12.0f / 97.0f, 12.0 },
    // Tune × 97 is 1.5 in single precision, which rounds up, but 1.4999999991 in double.
    { 0x1.fab8bep-7f, 2.0 },
};

TEST_F (DspControls, TuneStepsInSemitonesIndependentOfTheRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto& d = prepared (rate);

        for (const auto& c : tuneCases)
        {
            d.setParameter (Tune, c.tune);
            // At 44100 Hz the rate is 1 at 48 semitones, since 2^4 / 16 = 1. The factor 44100 /
            // rate keeps the pitch the same at other rates.
            const auto expected = (44100.0 / rate) * (std::pow (2.0, c.semitones / 12.0) * 0.0625);
            EXPECT_DOUBLE_EQ (d.targetValues[S::oscillatorRate], expected) << "tune " << c.tune << " at " << rate;
        }
    }

    auto& d = prepared (48000.0);
    d.setParameter (Tune, 0.0f);
    EXPECT_DOUBLE_EQ (d.targetValues[S::oscillatorRate], 0.057421875);
    d.setParameter (Tune, 1.0f);
    EXPECT_NEAR (d.targetValues[S::oscillatorRate], 14.7, 1e-12);
}

TEST_F (DspControls, AttackAndBodyGainsSpanTheirDecibelRanges)
{
    auto& d = prepared (48000.0);

    // Attack follows value * 27 - 15 dB and Sustain value * 24 - 24 dB, so 1 gives +12 dB and 0
    // dB. Zero is a special case that gives silence, not -15 or -24 dB. The float is widened
    // before the arithmetic, because 0.01f and 0.01 differ by more than the comparison allows.
    const std::tuple<float, double, double> gains[] {
        // value, attack gain, body gain
        { 0.0f, 0.0, 0.0 },
        { 1.0f, 3.981071705534973, 1.0 },
        { 0.01f, std::pow (10.0, ((double) 0.01f * 27.0 - 15.0) * 0.05), std::pow (10.0, ((double) 0.01f * 24.0 - 24.0) * 0.05) },
        { 15.0f / 27.0f, std::pow (10.0, ((double) (15.0f / 27.0f) * 27.0 - 15.0) * 0.05), std::pow (10.0, ((double) (15.0f / 27.0f) * 24.0 - 24.0) * 0.05) },
    };

    for (const auto& [value, attackGain, bodyGain] : gains)
    {
        d.setParameter (Attack, value);
        d.setParameter (Sustain, value);
        EXPECT_DOUBLE_EQ (d.targetValues[S::attackGain], attackGain) << value;
        EXPECT_DOUBLE_EQ (d.targetValues[S::bodyGain], bodyGain) << value;
    }

    d.setParameter (Attack, 0.01f);
    EXPECT_NEAR (d.targetValues[S::attackGain], 0.1834, 1e-4);
    d.setParameter (Sustain, 0.01f);
    EXPECT_NEAR (d.targetValues[S::bodyGain], 0.0649, 1e-4);
}

// The mutes act from 0.5 upwards and Power only above 0.5, so exactly 0.5 mutes but leaves the
// power off. Unmuting works the gain out again from the stored value.
TEST_F (DspControls, MutesAndSwitchesTurnOnAtOneHalfAndPowerAboveIt)
{
    auto& d = prepared (48000.0);
    d.setParameter (Attack, 1.0f);
    d.setParameter (Sustain, 1.0f);

    d.setParameter (AttackMute, 0.4999f);
    EXPECT_GT (d.targetValues[S::attackGain], 0.0);
    d.setParameter (AttackMute, 0.5f);
    EXPECT_EQ (d.targetValues[S::attackGain], 0.0);
    d.setParameter (AttackMute, 0.0f);
    EXPECT_DOUBLE_EQ (d.targetValues[S::attackGain], 3.981071705534973) << "the stored Attack comes back";

    d.setParameter (SustainMute, 0.5f);
    EXPECT_EQ (d.targetValues[S::bodyGain], 0.0);

    d.setParameter (Power, 0.5f);
    EXPECT_FALSE (d.powerOn.load());
    EXPECT_EQ (d.targetValues[S::power], 0.0);
    d.setParameter (Power, 0.50001f);
    EXPECT_TRUE (d.powerOn.load());
    EXPECT_EQ (d.targetValues[S::power], 1.0);
}

TEST_F (DspControls, DryMuteForcesTheWetSignalAndRestoresTheMix)
{
    auto& d = prepared (48000.0);
    d.setParameter (Mix, 0.3f);
    EXPECT_DOUBLE_EQ (d.targetValues[S::wetMix], (double) 0.3f);

    d.setParameter (DryMute, 1.0f);
    EXPECT_EQ (d.targetValues[S::wetMix], 1.0);
    // A Mix set while the dry signal is muted is stored, and reaches the target only when the mute
    // is lifted.
    d.setParameter (Mix, 0.6f);
    EXPECT_EQ (d.targetValues[S::wetMix], 1.0);

    d.setParameter (DryMute, 0.0f);
    EXPECT_DOUBLE_EQ (d.targetValues[S::wetMix], (double) 0.6f);
}

TEST_F (DspControls, IgnoresUnknownIndicesAndOnlySetsTargets)
{
    auto& d = prepared (48000.0);
    double targets[S::numSmoothedValues], smoothed[S::numSmoothedValues];
    std::copy (std::begin (d.targetValues), std::end (d.targetValues), targets);

    for (const auto index : { -1, 10, 63 })
        d.setParameter (index, 1.0f);

    EXPECT_TRUE (std::equal (std::begin (targets), std::end (targets), std::begin (d.targetValues)));

    // Copied before the changes below, which may move the targets but must leave the smoothed
    // values where they are.
    std::copy (std::begin (d.smoothedValues), std::end (d.smoothedValues), smoothed);
    d.setParameter (Attack, 1.0f);
    d.setParameter (Filter, 0.0f);
    EXPECT_TRUE (std::equal (std::begin (smoothed), std::end (smoothed), std::begin (d.smoothedValues)));
}

TEST_F (DspControls, DefaultsMatchTheParameterDefaults)
{
    auto& d = prepared (48000.0);
    QuilletDsp reference { *owner };
    reference.prepare (48000.0, 512, 2, 2);

    d.setParameter (Power, 0.0f);
    d.setParameter (Tune, 0.7f);
    d.setParameter (Filter, 0.0f);
    d.setParameter (FilterByp, 1.0f);
    d.setParameter (Mix, 0.4f);
    // Has to restore the stored settings and also work out the targets again, which must equal
    // those of a freshly prepared object.
    d.setDefaults();

    EXPECT_TRUE (d.powerOn.load());
    EXPECT_EQ (d.filterMode, 3.0f);
    EXPECT_EQ (d.filterBypass, 0.0f);
    EXPECT_EQ (d.mix, 0.0f);
    EXPECT_TRUE (std::equal (std::begin (d.targetValues), std::end (d.targetValues), std::begin (reference.targetValues)));
    EXPECT_EQ (d.targetValues[S::power], 1.0);
    EXPECT_EQ (d.targetValues[S::wetMix], 0.0);
}

TEST_F (DspControls, PreparationDerivesTheTimeConstantsFromTheRate)
{
    // The share of the remaining distance covered in one sample, so that about 63 % is covered
    // after t seconds. For 0.05 s at 44100 Hz, t * rate is 2205 and the result about 0.000453.
    const auto c = [] (double t, double rate) { return 1.0 - std::exp (-1.0 / (t * rate)); };

    for (const double rate : { 44100.0, 96000.0 })
    {
        auto& d = prepared (rate);

        EXPECT_EQ (d.numSmoothed, 10u);
        EXPECT_EQ (d.smoothingCoefficient, c (0.05, rate));
        // What remains after one sample. It is written as 1 - c because the exponential itself
        // could differ in the last bits and fail the exact comparison.
        EXPECT_EQ (d.meterDecay, 1.0 - c (0.2, rate));
        EXPECT_EQ (d.transientCoefficients[0], c (0.00075, rate));
        EXPECT_EQ (d.transientCoefficients[1], c (0.1, rate));
        EXPECT_EQ (d.transientLeak, 1.0 - c (0.015, rate));
        // The drives are gains that do not change with the rate: 15 dB here, 12 dB and 10 dB for
        // the envelopes.
        EXPECT_EQ (d.transientDrive, 5.623413251903491);
        EXPECT_EQ (d.envelopeCoefficients[0][0], c (0.015, rate));
        EXPECT_EQ (d.envelopeCoefficients[1][0], c (0.02, rate));
        EXPECT_EQ (d.envelopeCoefficients[0][1], c (0.02, rate));
        EXPECT_EQ (d.envelopeCoefficients[1][1], c (0.04, rate));
        EXPECT_EQ (d.envelopeDrive[0], 3.981071705534973);
        EXPECT_EQ (d.envelopeDrive[1], 3.1622776601683795);
    }
}

} // namespace
