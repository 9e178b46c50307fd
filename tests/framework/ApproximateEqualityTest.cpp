/*
 * Checks TMB::approximatelyEqual against a table of pairs of doubles, each row holding the answer
 * it must give. Every row runs as a test of its own, so one wrong answer does not hide the others.
 */
#include "ApproximateEquality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct EqualityCase
{
    const char* what;
    double a, b;
    bool equal;
};

constexpr auto inf = std::numeric_limits<double>::infinity();
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
constexpr auto eps = std::numeric_limits<double>::epsilon();
// For a floating-point type, min() is the smallest positive normal value, not the most negative
// one.
constexpr auto smallestNormal = std::numeric_limits<double>::min();
constexpr auto smallestSubnormal = std::numeric_limits<double>::denorm_min();

// At 48000 neighbouring doubles lie about 7.3e-12 apart and one epsilon of the value is about
// 1.07e-11. Scaling by 1 + eps moves one step, within that tolerance; scaling by 1 + 4 * eps moves
// six steps, about 4.4e-11, and falls outside.
const EqualityCase equalityCases[] {
    { "same rate", 44100.0, 44100.0, true },
    { "different rates", 44100.0, 48000.0, false },
    { "one epsilon of the larger apart", 48000.0, 48000.0 * (1.0 + eps), true },
    { "order does not matter", 48000.0 * (1.0 + eps), 48000.0, true },
    { "several epsilons apart", 48000.0, 48000.0 * (1.0 + 4.0 * eps), false },
    { "zero and the smallest normal", 0.0, smallestNormal, true },
    { "zero and a subnormal", 0.0, smallestSubnormal, true },
    { "zero and twice the smallest normal", 0.0, 2.0 * smallestNormal, false },
    { "negative zero and zero", -0.0, 0.0, true },
    { "infinity and infinity", inf, inf, true },
    { "infinity and minus infinity", inf, -inf, false },
    { "infinity and a rate", inf, 48000.0, false },
    { "NaN and NaN", nan, nan, false },
    { "NaN and a rate", nan, 48000.0, false },
    { "a rate and NaN", 48000.0, nan, false },
    { "largest doubles", std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true },
    // JUCE 7's own approximatelyEqual scales by max (a, b), not by the
    // magnitudes, and so calls these two unequal.
    { "negative values one epsilon apart", -48000.0, -48000.0 * (1.0 + eps), true },
};

class ApproximateEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P (ApproximateEquality, FollowsTheToleranceRule)
{
    const auto& c = GetParam();
    // The row's text is printed on failure, since the generated test name carries only an index.
    EXPECT_EQ (TMB::approximatelyEqual (c.a, c.b), c.equal) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Cases, ApproximateEquality, testing::ValuesIn (equalityCases));

} // namespace
