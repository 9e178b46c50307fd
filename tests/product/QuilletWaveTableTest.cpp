/*
 * Pins the wave table by single values, extremes, sign changes, mean, power and spectrum. The
 * tests read the table through one accessor, share no changing state and can run in any order. The
 * spectral ones run a direct DFT, one full pass over the table per harmonic, and compare the
 * result with listed figures to within their rounding. The table is treated as one closed cycle,
 * so the step from the last point back to the first counts as well.
 */
#include "QuilletDsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using TMB::QuilletDsp;

constexpr int size = QuilletDsp::waveTableSize;
constexpr double twoPi = 6.283185307179586;

// n must lie in 0 to size - 1; callers that look one step ahead either wrap with % size or stop
// one point early.
double point (int n) noexcept
{
    return QuilletDsp::waveTable[n];
}

/** Half a unit in the last of `places` decimals: a figure given to that many
    places holds when the measured value lies within this of it. */
double halfUnit (int places)
{
    return 0.5 * std::pow (10.0, -places);
}

struct FixedPoint
{
    int index;
    double value;
};

const FixedPoint fixedPoints[] {
    { 0, 0.0128895501 },
    { 1, 0.0392673202 },
    { 2, 0.0637706071 },
    { 3, 0.0873704255 },
    { 103, 0.8752683997 },
    { 1140, -0.9390335083 },
    { 1382, -0.0925485119 },
    { 1383, -0.0726647973 },
    { 1384, -0.0526368953 },
};

constexpr int peakPoint = 103;
constexpr int troughPoint = 1140;

/** Amplitude a_k and phase phi_k of a_k cos(2 pi k n / size + phi_k). */
struct Harmonic
{
    int k;
    double amplitude;
    double phase;
};

const Harmonic lowHarmonics[] {
    { 1, 0.2372, -1.5416 },
    { 2, 0.4205, -1.5728 },
    { 3, 0.2964, 0.5352 },
    { 4, 0.2064, -1.1930 },
    { 5, 0.3492, -2.6036 },
    { 6, 0.0522, -2.3809 },
    { 7, 0.0387, 2.3976 },
    { 8, 0.0455, -0.8023 },
    { 9, 0.1151, -0.8004 },
    { 10, 0.0222, 2.1935 },
    { 11, 0.0419, 2.6707 },
    { 12, 0.0197, -1.1692 },
};

constexpr int harmonicPlaces = 4;

/** Harmonic k of the table by a plain DFT; k * n is reduced modulo the size
    first so that the angle keeps its precision. */
Harmonic measureHarmonic (int k)
{
    // im collects minus the sine so that atan2 gives phi itself: for cos (angle + phi) the two
    // sums come to size / 2 times cos (phi) and sin (phi). The factor 2 / size then turns their
    // length into the amplitude. This holds for k from 1 to below size / 2.
    double re = 0.0, im = 0.0;

    for (int n = 0; n < size; ++n)
    {
        const auto angle = twoPi * (double) ((k * n) % size) / (double) size;
        re += point (n) * std::cos (angle);
        im -= point (n) * std::sin (angle);
    }

    return { k, 2.0 * std::hypot (re, im) / size, std::atan2 (im, re) };
}

double plainMean()
{
    // Added from point 0 upward in plain double; another order could round differently and break
    // the exact comparison in MeanOfTheRunningSumIsExact.
    double sum = 0.0;
    for (int n = 0; n < size; ++n)
        sum += point (n);
    return sum / size;
}

/** The mean square about the mean, which is the power of harmonics 1 and up;
    the shares of the low harmonics are taken of it. */
double acPower()
{
    const auto mean = plainMean();
    double sum = 0.0;
    for (int n = 0; n < size; ++n)
        sum += (point (n) - mean) * (point (n) - mean);
    return sum / size;
}

TEST (QuilletWaveTable, FixedPointsHoldExactly)
{
    for (const auto& p : fixedPoints)
    {
        SCOPED_TRACE (p.index);
        EXPECT_EQ (point (p.index), p.value);
    }
}

TEST (QuilletWaveTable, EveryValueHasAtMostTenDecimals)
{
    for (int n = 0; n < size; ++n)
    {
        // In units of the tenth decimal a valid value is a whole number. The tolerance covers the
        // rounding of the product, while a non-zero eleventh decimal would be off by at least 0.1.
        const auto units = point (n) * 1e10;
        EXPECT_NEAR (units, std::round (units), 1e-3) << "point " << n;
    }
}

TEST (QuilletWaveTable, MeanOfTheRunningSumIsExact)
{
    EXPECT_EQ (plainMean(), -0.014062731809458483);
}

TEST (QuilletWaveTable, RootMeanSquare)
{
    double sum = 0.0;
    for (int n = 0; n < size; ++n)
        sum += point (n) * point (n);

    EXPECT_NEAR (std::sqrt (sum / size), 0.5069, halfUnit (4));
}

TEST (QuilletWaveTable, ExtremesAreStrictAndWhereTheyBelong)
{
    for (int n = 0; n < size; ++n)
    {
        if (n != peakPoint)
        {
            EXPECT_LT (point (n), point (peakPoint)) << "point " << n;
        }
        if (n != troughPoint)
        {
            EXPECT_GT (point (n), point (troughPoint)) << "point " << n;
        }
    }

    EXPECT_EQ (point (peakPoint), 0.8752683997);
    EXPECT_EQ (point (troughPoint), -0.9390335083);
}

TEST (QuilletWaveTable, SignChangesEightTimesAtTheirPlaces)
{
    const std::vector<int> expected { 201, 206, 209, 293, 486, 681, 990, 1384 };

    std::vector<int> changes;
    for (int n = 0; n < size; ++n)
    {
        EXPECT_NE (point (n), 0.0) << "point " << n;
        // Entry n stands for a change between n and n + 1, with the last point set against point
        // 0: -0.0526368953 at 1384 and 0.0128895501 at 0 give the entry 1384. An exact zero would
        // count as positive here, hence the check before it.
        if ((point (n) < 0.0) != (point ((n + 1) % size) < 0.0))
            changes.push_back (n);
    }

    EXPECT_EQ (changes, expected);
}

TEST (QuilletWaveTable, LowHarmonicsRoundToTheirValues)
{
    for (const auto& h : lowHarmonics)
    {
        SCOPED_TRACE (h.k);
        const auto measured = measureHarmonic (h.k);
        // Phases near pi and -pi are neighbours: 3.14 and -3.14 differ by 6.28, which remainder
        // folds to about -0.0032.
        const auto phaseError = std::remainder (measured.phase - h.phase, twoPi);

        EXPECT_NEAR (measured.amplitude, h.amplitude, halfUnit (harmonicPlaces));
        EXPECT_NEAR (phaseError, 0.0, halfUnit (harmonicPlaces));
    }
}

TEST (QuilletWaveTable, ShareOfTheMeanSquareInTheLowHarmonics)
{
    struct Share
    {
        int lastHarmonic;
        double percent;
    };

    const Share shares[] { { 12, 98.9 }, { 39, 99.6 } };
    const auto total = acPower();

    for (const auto& share : shares)
    {
        SCOPED_TRACE (share.lastHarmonic);
        double power = 0.0;
        for (int k = 1; k <= share.lastHarmonic; ++k)
        {
            const auto amplitude = measureHarmonic (k).amplitude;
            // A cosine of amplitude a has the mean square a * a / 2. The listed harmonics 1 to 12
            // add up to about 0.2538 of a total of about 0.2567, hence 98.9 percent.
            power += amplitude * amplitude / 2.0;
        }

        EXPECT_NEAR (100.0 * power / total, share.percent, halfUnit (1));
    }
}

TEST (QuilletWaveTable, SharpFeaturesStrayFromTheLowHarmonicsByUpTo020)
{
    double largest = 0.0;
    for (int n = 0; n < size; ++n)
    {
        auto outline = -0.014062731809458483;
        for (const auto& h : lowHarmonics)
            outline += h.amplitude * std::cos (twoPi * (double) ((h.k * n) % size) / (double) size + h.phase);

        largest = std::max (largest, std::abs (point (n) - outline));
    }

    EXPECT_NEAR (largest, 0.20, halfUnit (2));
}

TEST (QuilletWaveTable, WrapStepIsLargerThanTheAverageStep)
{
    double inside = 0.0;
    for (int n = 0; n + 1 < size; ++n)
        inside += std::abs (point (n + 1) - point (n));

    // From -0.0526368953 up to 0.0128895501 is 0.0655 when rounded. There are size - 1 steps
    // inside the table and size with this one, which raises the average by less than 0.00004.
    const auto wrap = std::abs (point (0) - point (size - 1));

    EXPECT_NEAR (wrap, 0.0655, halfUnit (4));
    EXPECT_NEAR (inside / (size - 1), 0.0140, halfUnit (4));
    EXPECT_NEAR ((inside + wrap) / size, 0.0140, halfUnit (4));
}

} // namespace
