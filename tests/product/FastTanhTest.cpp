/*
 * Checks FastTanh::apply against std::tanh, at the edges of its range and for independence between
 * neighbouring values. The tests go through tangentsOf, which copies the arguments into an aligned
 * buffer, lets apply overwrite them in place and copies the results out. Accuracy is measured by
 * ulpsApart in steps between doubles, so one bound suits tiny and large results alike.
 */
#include "FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

using TMB::FastTanh;

/** Values in a 16-byte aligned buffer, as the enhancer hands them over. */
struct AlignedValues
{
    // An odd count is rounded up to whole pairs: three values take two pairs, and the spare lane
    // stays 0.0.
    explicit AlignedValues (const std::vector<double>& source) : values ((source.size() + 1) / 2)
    {
        std::memcpy (data(), source.data(), source.size() * sizeof (double));
    }

    double* data() noexcept                      { return reinterpret_cast<double*> (values.data()); }
    double operator[] (size_t i) const noexcept  { return reinterpret_cast<const double*> (values.data())[i]; }

    struct alignas (16) Two { double lanes[2] {}; };
    std::vector<Two> values;
};

std::vector<double> tangentsOf (const std::vector<double>& arguments)
{
    AlignedValues buffer (arguments);
    FastTanh::apply (buffer.data(), (int) arguments.size());

    std::vector<double> result (arguments.size());
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = buffer[i];
    return result;
}

/** The distance of two finite doubles in units in the last place: the doubles that lie between them, plus one. */
std::int64_t ulpsApart (double a, double b)
{
    // Maps the bits to integers that rise with the value, so that a subtraction also counts steps
    // across zero. Both zeros map to 0 and the negative double nearest zero to -1, which puts it 2
    // away from its positive twin.
    const auto ordered = [] (double x)
    {
        std::int64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };

    const auto difference = ordered (a) - ordered (b);
    return difference < 0 ? -difference : difference;
}

/**
    Arguments over the whole range the enhancer meets, both signs: spread
    evenly in magnitude from 1e-300 to 30, densely where the result is
    neither z nor 1, and around the points where the range reduction
    changes its integer (multiples of ln 2 / 4 in |z|).
*/
std::vector<double> testArguments()
{
    std::vector<double> arguments;
    std::mt19937_64 random (20250101);

    std::uniform_real_distribution<double> exponent (-300.0, std::log10 (30.0));
    for (int i = 0; i < 400000; ++i)
        arguments.push_back (std::pow (10.0, exponent (random)));

    std::uniform_real_distribution<double> working (0.0, 20.0);
    for (int i = 0; i < 1000000; ++i)
        arguments.push_back (working (random));

    // Each multiple adds 64 neighbouring doubles: one just below it, the multiple itself and the
    // 62 above. The step is about 0.1733, so k runs to 121.
    const auto step = std::log (2.0) / 4.0;
    for (int k = 1; k * step < 21.0; ++k)
        for (double x = std::nextafter (k * step, 0.0), n = 0; n < 64; ++n, x = std::nextafter (x, 100.0))
            arguments.push_back (x);

    // Taken before the loop, which lengthens the vector it reads.
    const auto count = arguments.size();
    for (size_t i = 0; i < count; ++i)
        arguments.push_back (-arguments[i]);

    return arguments;
}

TEST (FastTanh, StaysWithinThreeUnitsInTheLastPlaceOfTheLibrary)
{
    const auto arguments = testArguments();
    const auto tangents = tangentsOf (arguments);

    std::int64_t largest = 0;
    double worstArgument = 0.0;

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const auto distance = ulpsApart (tangents[i], std::tanh (arguments[i]));

        if (distance > largest)
        {
            largest = distance;
            worstArgument = arguments[i];
        }
    }

    EXPECT_LE (largest, 3) << "at " << worstArgument << " (" << arguments.size() << " arguments)";
}

TEST (FastTanh, KeepsTheEdgesOfItsRange)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto smallest = std::numeric_limits<double>::denorm_min();
    constexpr auto smallestNormal = std::numeric_limits<double>::min();

    // The checks go by position: 0 and 1 are the zeros, 2 to 5 tiny values, 6 to 10 those that
    // must give exactly 1 or -1, and 11 the last double below 20.
    const std::vector<double> arguments { 0.0, -0.0, smallest, -smallest, smallestNormal, 1e-200,
                                          20.0, -20.0, 1e300, inf, -inf, std::nextafter (20.0, 0.0) };
    const auto tangents = tangentsOf (arguments);

    EXPECT_EQ (tangents[0], 0.0);
    // 0.0 and -0.0 compare equal, so the sign needs its own check.
    EXPECT_FALSE (std::signbit (tangents[0]));
    EXPECT_EQ (tangents[1], 0.0);
    EXPECT_TRUE (std::signbit (tangents[1])) << "the sign of zero is kept";

    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ (tangents[i], arguments[i]) << "tanh z is z for tiny z: " << arguments[i];

    // At 20 the true result is about 8.5e-18 short of 1, less than half the gap to the next double
    // below, so 1 is the nearest double.
    for (size_t i = 6; i < 11; ++i)
        EXPECT_EQ (tangents[i], std::copysign (1.0, arguments[i])) << arguments[i];

    EXPECT_LE (ulpsApart (tangents[11], std::tanh (arguments[11])), 1);
    EXPECT_TRUE (std::isnan (tangentsOf ({ std::nan (""), 0.5 })[0]));
}

TEST (FastTanh, EachResultDependsOnItsOwnArgumentAlone)
{
    // 0.3 stands first in its pair beside 0.7, 1e-3 and NaN, and second beside 25.
    const std::vector<double> alone { 0.3, 0.7, 0.3, 1e-3, 0.3, std::nan (""), 25.0, 0.3 };
    const auto tangents = tangentsOf (alone);

    for (size_t i : { 2u, 4u, 7u })
        EXPECT_EQ (tangents[i], tangents[0]) << "whichever lane and neighbour: " << i;

    // Here -1e-3 is third and first in its pair, while 1e-3 was fourth and second in its pair,
    // hence the shifted index.
    const auto negated = tangentsOf ({ -0.3, -0.7, -1e-3, -25.0 });
    EXPECT_EQ (negated[0], -tangents[0]);
    EXPECT_EQ (negated[1], -tangents[1]);
    EXPECT_EQ (negated[2], -tangents[3]);
    EXPECT_EQ (negated[3], -1.0);
}

} // namespace
