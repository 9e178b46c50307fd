/*
 * Compares doubles by absolute and relative distance.
 */
#include "ApproximateEquality.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TMB
{

bool approximatelyEqual (double a, double b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);

    // The first bound serves values around zero; at 48000 the second allows about 1.07e-11.
    return difference <= std::numeric_limits<double>::min()
        || difference <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}

} // namespace TMB
