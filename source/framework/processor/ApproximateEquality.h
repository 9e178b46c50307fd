#pragma once

namespace TMB
{

/**
    Tolerant equality of two doubles, used to decide whether a host changed
    the sample rate between two preparations.

    Values that are infinite or not a number are equal only when exactly equal
    (so NaN equals nothing). Otherwise the two are equal when their distance is
    at most the smallest normal double, or at most the double epsilon times the
    larger of the two magnitudes.
*/
bool approximatelyEqual (double a, double b) noexcept;

} // namespace TMB
