#include "FloatConversion.h"
#include "ScopedNoSubnormals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

using TMB::DoublePair;
using TMB::FloatConversion;
using TMB::ScopedNoSubnormals;

std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t bitsOf (double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

float floatFromBits (std::uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

/**
    The conversions under test read their arguments through this and write
    their results to volatile variables, so that the compiler neither reuses
    a conversion made outside the flushing scope nor moves one out of it.
*/
template <typename T>
T unseen (T value)
{
    volatile T copy = value;
    return copy;
}

/** Floats around and below the smallest normal one, both signs, and the edges of the range. */
std::vector<float> testFloats()
{
    std::vector<float> floats { 0.0f, 1.0f, 0.3f, 1e-30f, std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::infinity() };

    for (std::uint32_t bits : { 1u, 2u, 3u, 0x400000u, 0x7ffffeu, 0x7fffffu, 0x800000u, 0x800001u })
        floats.push_back (floatFromBits (bits));

    std::mt19937 random (7);
    for (int i = 0; i < 10000; ++i)
        floats.push_back (floatFromBits (random() & 0x7fffffu));

    const auto count = floats.size();
    for (size_t i = 0; i < count; ++i)
        floats.push_back (-floats[i]);

    return floats;
}

/**
    Doubles that round to subnormal floats: exact steps of 2^-149, the
    halfway points between them (which round to even), points just beside
    them, values that round up to the smallest normal float or down to zero.
*/
std::vector<double> testDoubles()
{
    constexpr double step = 0x1p-149;
    std::vector<double> doubles { 0.0, 1.0, 0x1p-126, std::nextafter (0x1p-126, 0.0), 0x1p-126 - step / 2,
                                  step / 2, std::nextafter (step / 2, 1.0), step / 4, 1e-50, 1e-300,
                                  std::numeric_limits<double>::min(), 1e300 };

    for (const double steps : { 1.0, 2.0, 3.0, 1000.0, 8388607.0 })
        for (const double offset : { 0.0, 0.5, -0.5, 0.25, 0.75 })
        {
            const auto value = (steps + offset) * step;
            doubles.insert (doubles.end(), { value, std::nextafter (value, 0.0), std::nextafter (value, 1.0) });
        }

    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> below (0.0, 0x1p-126);
    for (int i = 0; i < 10000; ++i)
        doubles.push_back (below (random));

    const auto count = doubles.size();
    for (size_t i = 0; i < count; ++i)
        doubles.push_back (-doubles[i]);

    return doubles;
}

TEST (FloatConversion, WidensSubnormalFloatsExactlyWhileSubnormalsAreFlushed)
{
    for (const auto value : testFloats())
    {
        const auto expected = (double) value;
        volatile double widened;

        {
            const ScopedNoSubnormals noSubnormals;
            widened = FloatConversion::widen (unseen (value));
        }

        EXPECT_EQ (bitsOf (widened), bitsOf (expected)) << std::hexfloat << value;
    }
}

TEST (FloatConversion, RoundsToSubnormalFloatsExactlyWhileSubnormalsAreFlushed)
{
    for (const auto value : testDoubles())
    {
        const auto expected = bitsOf ((float) value);
        volatile float single, first, second;

        {
            const ScopedNoSubnormals noSubnormals;
            single = FloatConversion::narrow (unseen (value));

            float lanes[2];
            FloatConversion::narrow (DoublePair::of (unseen (value), unseen (-value * 0.5)), lanes[0], lanes + 1);
            first = lanes[0];
            second = lanes[1];
        }

        EXPECT_EQ (bitsOf (single), expected) << std::hexfloat << value;
        EXPECT_EQ (bitsOf (first), expected) << std::hexfloat << value;
        EXPECT_EQ (bitsOf (second), bitsOf ((float) (-value * 0.5))) << std::hexfloat << value;
    }
}

TEST (FloatConversion, KeepsInfinityAndNaN)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    volatile float beyond, nan;

    {
        const ScopedNoSubnormals noSubnormals;
        beyond = FloatConversion::narrow (unseen (1e300));
        nan = FloatConversion::narrow (unseen (std::nan ("")));
    }

    EXPECT_EQ (beyond, std::numeric_limits<float>::infinity()) << "beyond the range of float, as the recovery expects";
    EXPECT_EQ (FloatConversion::narrow (-inf), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isnan (nan));
    EXPECT_TRUE (std::isnan (FloatConversion::widen (std::numeric_limits<float>::quiet_NaN())));
}

} // namespace
